/*
 * Times variants in interleaved rounds and reduces the results to medians and quartiles. RunRounds
 * picks one call count, warms up, then fills a table indexed by variant and round; PerRoundRatios
 * and MillisecondsPerCall turn that table into the figures ReportSpread prints and checks.
 * SpreadOf does the statistics for these and needs at least one value, so rounds must be positive.
 */
#include "rounds.h"

#include "paired_report.h"

#include <algorithm>
#include <cstdio>

namespace {

RatioSpread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&values](double q) {
        // Quantiles between sorted values are interpolated linearly: for 10, 20, 30, 40 and q =
        // 0.25 the index is 0.75, giving 10 + 10 * 0.75 = 17.5.
        const double index = q * static_cast<double>(values.size() - 1);
        const auto below = static_cast<std::size_t>(index);
        // With a single value this stays at index 0.
        const std::size_t above = std::min(below + 1, values.size() - 1);
        return values[below] +
               (values[above] - values[below]) * (index - static_cast<double>(below));
    };
    return {at(0.5), at(0.25), at(0.75), values.front(), values.back()};
}

} // namespace

RoundTimes RunRounds(const char* title, const std::vector<Variant>& variants, int rounds,
                     double target_ms, int max_calls) {
    const auto timed = [&variants](std::size_t v, int calls) {
        if (variants[v].prepare)
            variants[v].prepare();
        return variants[v].timed(calls);
    };
    int calls = 1;
    // Doubles from 1 until variant 0 reaches the target, so a slower variant takes proportionally
    // longer per round.
    while (calls < max_calls && timed(0, calls) < target_ms * 1e6)
        calls *= 2;
    for (std::size_t v = 0; v < variants.size(); ++v)
        timed(v, calls);

    RoundTimes times(variants.size());
    for (int round = 0; round < rounds; ++round)
        for (std::size_t k = 0; k < variants.size(); ++k) {
            // With three variants, round 1 runs them as 1, 2, 0.
            const std::size_t v = (static_cast<std::size_t>(round) + k) % variants.size();
            times[v].push_back(timed(v, calls) / calls);
        }

    std::printf("%s: %d rounds of %d calls each, rotating order\n", title, rounds, calls);
    for (std::size_t v = 0; v < variants.size(); ++v) {
        const RatioSpread ns = SpreadOf(times[v]);
        std::printf("    %-44s median %12.0f ns a call (%.0f to %.0f)\n", variants[v].name.c_str(),
                    ns.median, ns.lowest, ns.highest);
    }
    std::fflush(stdout);
    return times;
}

RatioSpread PerRoundRatios(const RoundTimes& times, std::size_t a, std::size_t b) {
    std::vector<double> ratios;
    // Dividing within a round lets slowdowns that hit both variants alike cancel out.
    for (std::size_t round = 0; round < times[a].size(); ++round)
        ratios.push_back(times[a][round] / times[b][round]);
    return SpreadOf(ratios);
}

RatioSpread MillisecondsPerCall(const RoundTimes& times, std::size_t variant) {
    std::vector<double> ms;
    for (const double ns : times[variant])
        ms.push_back(ns / 1e6);
    return SpreadOf(ms);
}

bool ReportSpread(const char* what, const RatioSpread& figure, const char* unit, double bound,
                  bool at_least) {
    bool holds = true;
    if (bound > 0)
        holds = ReportBound(what, figure.median, unit, bound, at_least);
    else
        std::printf("%-52s %10.2f%-3s\n", what, figure.median, unit);
    std::printf("    per round: quartiles %.2f to %.2f, all %.2f to %.2f\n", figure.low_quartile,
                figure.high_quartile, figure.lowest, figure.highest);
    std::fflush(stdout);
    return holds;
}
