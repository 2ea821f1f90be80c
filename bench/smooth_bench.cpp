// Smooth text beside one bit per pixel in the same run (page 2 of basic at
// Size 100dpi, glyphs warm), and the first smooth page of the document (its
// fonts at 300 dpi read and shrunk) beside dvipng -Q 3 drawing that page from
// the same PK files. Read the figures as ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/smoothing.h"
#include "dvi/document.h"
#include "dvi/render.h"
#include "fonts/shrunk_glyphs.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace {

namespace fs = std::filesystem;

const std::string data_dir = FOLIOVUE_TEST_DATA;
constexpr int smooth_factor = 3;
constexpr int dense_page = 1;  // page 2: four paragraphs, matrices and rules

bool open_basic() {
    std::snprintf(dvi_path, sizeof dvi_path, "%s/fixtures/dvi/basic.dvi", data_dir.c_str());
    return open_document(dvi_path) == 0;
}

void start_at_100dpi(platform::HeadlessHost& host, bool smooth) {
    test_support::start_fresh(host);
    test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
    font_resolution = resolution_table[default_resolution_index];
    smooth_text = smooth;
    smooth_factor_choice = smooth ? smooth_factor : 0;
}

// Argument: smooth (1) or one bit per pixel (0).
void BM_WarmPage(benchmark::State& state) {
    platform::HeadlessHost host;
    start_at_100dpi(host, state.range(0) != 0);
    test_support::Canvas canvas(800, 1100);
    test_support::frame_page_at_one_inch_margins();
    if (!open_basic()) {
        state.SkipWithError("cannot open the document");
        return;
    }
    const int16 page = dense_page;
    render_page(page);
    for (auto _ : state)
        if (render_page(page) != 0) state.SkipWithError("page failed");
    close_document();
    reset_smoothing();
    platform::set_host(nullptr);
}
BENCHMARK(BM_WarmPage)->ArgName("smooth")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Opening the document and drawing its page with nothing decoded or shrunk.
void BM_FirstSmoothPage(benchmark::State& state) {
    platform::HeadlessHost host;
    start_at_100dpi(host, true);
    test_support::Canvas canvas(800, 1100);
    test_support::frame_page_at_one_inch_margins();
    for (auto _ : state) {
        clear_shrunk_glyphs();
        if (!open_basic() || render_page(dense_page) != 0)
            state.SkipWithError("page failed");
        close_document();
    }
    clear_shrunk_glyphs();
    reset_smoothing();
    platform::set_host(nullptr);
}
BENCHMARK(BM_FirstSmoothPage)->UseRealTime()->Unit(benchmark::kMicrosecond);

// dvipng on the same page from the same 300 dpi files, found through a
// scratch PKFONTS folder; nothing of the machine's TeX tree is made or used.
void BM_DvipngQ3(benchmark::State& state) {
    const fs::path scratch =
        fs::temp_directory_path() / ("foliovue-bench-dvipng-q3-" + std::to_string(getpid()));
    fs::create_directories(scratch / "pk");
    fs::create_directories(scratch / "var");
    for (const auto& file : fs::directory_iterator(data_dir + "/fixtures/pk/300")) {
        const fs::path link = scratch / "pk" / (file.path().stem().string() + ".300pk");
        std::error_code ignored;
        fs::create_symlink(file.path(), link, ignored);
    }
    const std::string command = "TEXMFVAR='" + (scratch / "var").string() + "' VARTEXFONTS='" +
                                (scratch / "var").string() + "' MKTEXPK=0 PKFONTS='" +
                                (scratch / "pk").string() +
                                "' dvipng -q -D 100 -x 1004 -Q 3 -T 8in,11in -O 1in,1in -p " +
                                std::to_string(dense_page + 1) + " -l " +
                                std::to_string(dense_page + 1) + " -o '" +
                                (scratch / "page.png").string() + "' '" + data_dir +
                                "/fixtures/dvi/basic.dvi' >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("dvipng failed");
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
}
// Wall time: the work is done in the child process.
BENCHMARK(BM_DvipngQ3)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
