#include "paired_report.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

// The console report, keeping each benchmark's median (or only) real time in nanoseconds.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                medians[run.run_name.str()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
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

int RunPaired(int argc, char** argv, const std::vector<Pair>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool printed_heading = false;
    int compared = 0;
    int held = 0;
    for (const Pair& pair : pairs) {
        const auto num = reporter.medians.find(pair.numerator);
        const auto den = reporter.medians.find(pair.denominator);
        if (num == reporter.medians.end() || den == reporter.medians.end())
            continue;
        if (!printed_heading) {
            std::printf("\n%-44s %12s %12s %8s %8s\n", "ratio (median real time)", "numerator",
                        "denominator", "ratio", "bound");
            printed_heading = true;
        }
        const double ratio = num->second / den->second;
        std::printf("%-44s %12s %12s %7.2fx", pair.what.c_str(), Duration(num->second).c_str(),
                    Duration(den->second).c_str(), ratio);
        if (pair.bound > 0) {
            const bool holds = pair.at_least ? ratio >= pair.bound : ratio <= pair.bound;
            ++compared;
            held += holds ? 1 : 0;
            std::printf(" %s%5.2fx  %s", pair.at_least ? ">=" : "<=", pair.bound,
                        holds ? "holds" : "MISSED");
        }
        std::printf("\n");
        std::printf("    %s / %s\n", pair.numerator.c_str(), pair.denominator.c_str());
    }
    if (compared > 0)
        std::printf("%d of %d bounds hold\n", held, compared);
    std::fflush(stdout);
    return 0;
}
