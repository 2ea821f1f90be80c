// Pages with EPS figures (tests/data/figures), side by side with their peers
// in one run:
//   - the first paint of a figure page against dvipng drawing the same page
//     at the same resolution: whole processes, each writing its PNG file, both
//     running Ghostscript for every figure and reading the same PK files
//     (made once by mktexpk into a scratch cache before the timed runs);
//     the first page (the one drawn on opening) of figures.dvi (two figures)
//     and of figurepage.dvi (a line of text and a figure). The counters are
//     the medians and their ratio.
//   - a warm repaint of figures.dvi page 1 (its figures from memory) against
//     a warm repaint of page 3 of the same document, text without figures:
//     compare BM_RepaintFigures/0 with BM_RepaintFigures/2.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch_tex.h"
#include "warm_repaint.h"

namespace {

namespace fs = std::filesystem;

const std::string figures_dir = FOLIOVUE_TEST_DATA "/figures";

const char* const first_paint_documents[] = {"figures.dvi", "figurepage.dvi"};

using bench_support::scratch_cache;
using bench_support::seconds_of;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_FirstPaintAgainstDvipng(benchmark::State& state) {
    if (std::system("command -v dvipng gs mktexpk >/dev/null 2>&1") != 0)
        return state.SkipWithError("no dvipng, Ghostscript or TeX installation");
    const char* document = first_paint_documents[state.range(0)];
    const std::string dvi = figures_dir + "/" + document;
    scratch_cache tex("figures");
    const std::string ours = tex.env() + "'" FOLIOVUE_RENDER "' --ini '" +
                             (tex.root / "empty.ini").string() + "' -o '" +
                             (tex.root / "ours.png").string() + "' '" + dvi + "'";
    // dvipng looks for the figures where it runs.
    const std::string dvipng = "cd '" + figures_dir + "' && " + tex.env() +
                               "dvipng -q --freetype0 -D 100 -l =1 -o '" + (tex.root / "dvipng.png").string() + "' '" + dvi + "'";
    // Both make their fonts before the timed runs.
    if (seconds_of(ours) < 0 || seconds_of(dvipng) < 0) return state.SkipWithError("a run failed");
    std::vector<double> a, b;
    for (auto _ : state) {
        const double ours_s = seconds_of(ours), dvipng_s = seconds_of(dvipng);
        if (ours_s < 0 || dvipng_s < 0) return state.SkipWithError("a run failed");
        state.SetIterationTime(ours_s);
        a.push_back(ours_s);
        b.push_back(dvipng_s);
    }
    state.SetLabel(document);
    state.counters["ours_median_ms"] = median(a) * 1000;
    state.counters["dvipng_median_ms"] = median(b) * 1000;
    state.counters["ours_over_dvipng"] = median(a) / median(b);
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) state.counters["cores"] = CPU_COUNT(&set);
}
BENCHMARK(BM_FirstPaintAgainstDvipng)
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// figures.dvi at the default 100 dpi, its text in the fixtures' fonts, on
// page 1 + range(0), repainted as the window repaints it.
void BM_RepaintFigures(benchmark::State& state) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0)
        return state.SkipWithError("no Ghostscript");
    bench_support::warm_repaint(state, figures_dir + "/figures.dvi", static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RepaintFigures)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
