// Pages with PostScript pictures (tests/data/pictures), side by side in one run:
//   - the first paint of a TikZ page (pictures.dvi page 1) against dvips
//     -pp 1 and Ghostscript drawing the same page: whole processes, each
//     writing a PNG file of the letter page at 100 dpi, without anti-aliasing
//     (as our one-bit page draws its layer); ours with the fixtures' PK fonts
//     and dvips's prologues from the TeX installation. The counters are the
//     medians and their ratio.
//   - a warm repaint of that page (its layer from memory) against a warm
//     repaint of the text page of the same document: compare
//     BM_RepaintPictures/0 with BM_RepaintPictures/5.
//   - the first paint, in this process, of the text page of pictures.dvi
//     (its last page drawn once after each opening, the opening not timed) against
//     the same text alone in a document without pictures (textpage.dvi):
//     BM_FirstPaintOfTextPage/0 against /1.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "dvi/document.h"
#include "dvi/render.h"
#include "fonts/tex_fonts.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "processes_in_turn.h"
#include "scratch_tex.h"
#include "support/canvas.h"
#include "support/fresh_start.h"
#include "warm_repaint.h"

namespace {

const std::string pictures_dir = FOLIOVUE_TEST_DATA "/pictures";

using bench_support::count_cores;
using bench_support::scratch_cache;

void BM_FirstPaintOfPictureAgainstDvipsAndGhostscript(benchmark::State& state) {
    if (std::system("command -v dvips gs kpsewhich >/dev/null 2>&1") != 0)
        return state.SkipWithError("no dvips, Ghostscript or TeX installation");
    const std::string dvi = pictures_dir + "/pictures.dvi";
    scratch_cache tex("pictures");
    const std::string profile = (tex.root / "fixtures.ini").string();
    std::ofstream(profile) << "[foliovue]\nfontpath=" FOLIOVUE_TEST_DATA "/fixtures/pk/\n"
                           << "subfile=" FOLIOVUE_TEST_DATA "/fixtures/fonts.sub\n";
    const std::string ours = tex.env() + "'" FOLIOVUE_RENDER "' --ini '" + profile + "' -p 1 -o '" +
                             (tex.root / "ours.png").string() + "' '" + dvi + "'";
    const std::string ps = (tex.root / "page.ps").string();
    const std::string theirs = tex.env() + "dvips -q -pp 1 -D 100 -o '" + ps + "' '" + dvi +
                               "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 "
                               "-dTextAlphaBits=1 -dGraphicsAlphaBits=1 -sOutputFile='" +
                               (tex.root / "theirs.png").string() + "' '" + ps + "'";
    bench_support::time_in_turn(state, ours, theirs, "dvips_gs");
}
BENCHMARK(BM_FirstPaintOfPictureAgainstDvipsAndGhostscript)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// pictures.dvi at the default 100 dpi on page 1 + range(0).
void BM_RepaintPictures(benchmark::State& state) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0)
        return state.SkipWithError("no Ghostscript");
    bench_support::warm_repaint(state, pictures_dir + "/pictures.dvi",
                                static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RepaintPictures)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

// Each iteration opens the document and draws its text page once.
void BM_FirstPaintOfTextPage(benchmark::State& state) {
    const bool among_pictures = state.range(0) == 0;
    const std::string dvi = pictures_dir + (among_pictures ? "/pictures.dvi" : "/textpage.dvi");
    platform::HeadlessHost host;
    test_support::start_fresh(host);
    test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
    start_tex_fonts("/proc/self/exe");
    test_support::Canvas canvas(800, 1100);
    test_support::frame_page_at_one_inch_margins();
    std::snprintf(dvi_path, sizeof dvi_path, "%s", dvi.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        if (open_document(dvi_path) != 0) return state.SkipWithError("the document did not open");
        state.ResumeTiming();
        if (render_page(static_cast<int16>(page_count - 1)) != 0)
            return state.SkipWithError("the page was not drawn");
        state.PauseTiming();
        close_document();
        state.ResumeTiming();
    }
    platform::set_host(nullptr);
    count_cores(state);
}
BENCHMARK(BM_FirstPaintOfTextPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
