/*
 * Runs the registered benchmarks through a console reporter that also keeps one time per benchmark
 * name, then judges ratios and limits from those times. RunPaired fills the reporter's map during
 * the run and looks names up only afterwards, so a pair or limit must spell a benchmark's full run
 * name, arguments included. Names with no stored time are passed over, and the exit code compares
 * bounds held with bounds compared.
 */
#include "paired_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// Whether a run gave no time: Google Benchmark 1.8 replaced Run::error_occurred (Debian 12's
// 1.7) with Run::skipped, which also covers runs skipped on purpose.
template <class Run> bool GaveNoTime(const Run& run) {
    if constexpr (requires { run.skipped; })
        return run.skipped != decltype(run.skipped){}; // NotSkipped
    else
        return run.error_occurred;
}

// The console report, keeping each benchmark's median (or only) real time in nanoseconds.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (GaveNoTime(run))
                continue;
            // With repetitions only the median aggregate is kept; the separate repetitions are
            // passed over, as each would overwrite the last under the same run name.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            // The adjusted time is per iteration in the run's own unit and the multiplier is units
            // per second, so 2.5 ms becomes 2.5 / 1e3 * 1e9 = 2.5e6 ns.
            if (median || single)
                medians[run.run_name.str()] = run.GetAdjustedRealTime() /
                                              benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        }
    }

    std::map<std::string, double> medians;
};

std::string Duration(double ns) {
    char text[32];
    if (ns >= 1e6)
        std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f ns", ns);
    return text;
}

} // namespace

bool ReportBound(const char* what, double figure, const char* unit, double bound, bool at_least) {
    const bool holds = at_least ? figure >= bound : figure <= bound;
    std::printf("%-52s %10.2f%-3s %s %8.2f%-3s %s\n", what, figure, unit,
                at_least ? ">=" : "<=", bound, unit, holds ? "holds" : "MISSED");
    return holds;
}

int RunPaired(int argc, char** argv, const std::vector<Pair>& pairs,
              const std::vector<Limit>& limits) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto median = [&reporter](const std::string& name) {
        const auto found = reporter.medians.find(name);
        // Measured times are not negative, so -1 marks a benchmark that was filtered out or gave
        // no time.
        return found == reporter.medians.end() ? -1.0 : found->second;
    };

    int compared = 0;
    int held = 0;
    std::printf("\n%-52s %13s    %11s\n", "median real times", "figure", "bound");
    for (const Pair& pair : pairs) {
        const double num = median(pair.numerator);
        const double den = median(pair.denominator);
        if (num < 0 || den < 0)
            continue;
        const double ratio = num / den;
        // A pair without a bound is printed but not counted, so it cannot change the exit code.
        if (pair.bound > 0) {
            ++compared;
            held += ReportBound(pair.what.c_str(), ratio, "x", pair.bound, pair.at_least);
        } else {
            std::printf("%-52s %10.2f%-3s\n", pair.what.c_str(), ratio, "x");
        }
        std::printf("    %s %s / %s %s\n", pair.numerator.c_str(), Duration(num).c_str(),
                    pair.denominator.c_str(), Duration(den).c_str());
    }
    for (const Limit& limit : limits) {
        const double ns = median(limit.benchmark);
        if (ns < 0)
            continue;
        ++compared;
        held += ReportBound(limit.what.c_str(), ns / 1e6, "ms", limit.bound_ms, false);
    }
    std::printf("%d of %d bounds hold\n", held, compared);
    std::fflush(stdout);
    // With nothing compared, as when a filter leaves out every bounded benchmark, 0 == 0 counts as
    // success.
    return held == compared ? 0 : 1;
}
