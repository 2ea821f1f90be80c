// Whole processes side by side: ours and a peer's command run in turn at each
// iteration, so that both see the same load, reported as medians and their
// ratio with the machine's cores and load.
#pragma once

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "scratch_tex.h"

namespace bench_support {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline void count_cores(benchmark::State& state) {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) state.counters["cores"] = CPU_COUNT(&set);
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) state.counters["load"] = load[0];
}

// Each command is run once first (fonts and caches made); the iteration's
// time is ours. Counters: ours_median_ms, PEER_median_ms, ours_over_PEER.
inline void time_in_turn(benchmark::State& state, const std::string& ours,
                         const std::string& theirs, const std::string& peer) {
    if (seconds_of(ours) < 0 || seconds_of(theirs) < 0) return state.SkipWithError("a run failed");
    std::vector<double> a, b;
    for (auto _ : state) {
        const double ours_s = seconds_of(ours), theirs_s = seconds_of(theirs);
        if (ours_s < 0 || theirs_s < 0) return state.SkipWithError("a run failed");
        state.SetIterationTime(ours_s);
        a.push_back(ours_s);
        b.push_back(theirs_s);
    }
    state.counters["ours_median_ms"] = median(a) * 1000;
    state.counters[peer + "_median_ms"] = median(b) * 1000;
    state.counters["ours_over_" + peer] = median(a) / median(b);
    count_cores(state);
}

}  // namespace bench_support
