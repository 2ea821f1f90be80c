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

#include "processes_in_turn.h"
#include "scratch_tex.h"
#include "warm_repaint.h"

namespace {

namespace fs = std::filesystem;

const std::string figures_dir = FOLIOVUE_TEST_DATA "/figures";

const char* const first_paint_documents[] = {"figures.dvi", "figurepage.dvi"};

using bench_support::scratch_cache;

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
                               "dvipng -q --freetype0 -D 100 -l =1 -o '" +
                               (tex.root / "dvipng.png").string() + "' '" + dvi + "'";
    state.SetLabel(document);
    bench_support::time_in_turn(state, ours, dvipng, "dvipng");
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
    bench_support::warm_repaint(state, figures_dir + "/figures.dvi",
                                static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RepaintFigures)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
