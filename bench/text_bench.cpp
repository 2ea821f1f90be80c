// Speed of the text of pages beside drawing them: the text of all pages of a
// 40-page document, against drawing them ourselves and against dvipng
// rendering them (one run of dvipng per iteration, its fonts made once by
// mktexpk into a scratch tree beforehand); and Find's first match on the
// last page of a 998-page document, searched from the first.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "dvi/document.h"
#include "dvi/page_text.h"
#include "dvi/render.h"
#include "platform/headless/headless_host.h"
#include "shell/find.h"
#include "shell/text_view.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace {

namespace fs = std::filesystem;

const std::string data_dir = FOLIOVUE_TEST_DATA;
const std::string forty_pages = data_dir + "/text/pages40.dvi";

// The viewer with `path` open at Size 100dpi in an 8 x 11 inch client.
class open_viewer {
public:
    explicit open_viewer(const std::string& path) {
        test_support::start_fresh(host_);
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
        canvas_ = std::make_unique<test_support::Canvas>(800, 1100);
        test_support::frame_page_at_one_inch_margins();
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        document_open = open_document(dvi_path) == 0;
    }
    ~open_viewer() {
        canvas_.reset();
        close_document();
        platform::set_host(nullptr);
    }
    bool ok() const { return document_open != 0; }

private:
    platform::HeadlessHost host_;
    std::unique_ptr<test_support::Canvas> canvas_;
};

void BM_TextOfFortyPages(benchmark::State& state) {
    open_viewer viewer(forty_pages);
    if (!viewer.ok()) return state.SkipWithError("cannot open the document");
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (int16 page = 0; page < page_count; ++page) {
            page_text text;
            read_page_text(page, text);
            bytes += text_string(text).size();
        }
    }
    state.SetItemsProcessed(state.iterations() * page_count);
    state.counters["bytes_per_run"] = static_cast<double>(bytes) / state.iterations();
}
BENCHMARK(BM_TextOfFortyPages)->Unit(benchmark::kMillisecond);

void BM_DrawFortyPages(benchmark::State& state) {
    open_viewer viewer(forty_pages);
    if (!viewer.ok()) return state.SkipWithError("cannot open the document");
    for (int16 page = 0; page < page_count; ++page) render_page(page);  // warm
    for (auto _ : state) {
        for (int16 page = 0; page < page_count; ++page) render_page(page);
    }
    state.SetItemsProcessed(state.iterations() * page_count);
}
BENCHMARK(BM_DrawFortyPages)->Unit(benchmark::kMillisecond);

void BM_DvipngFortyPages(benchmark::State& state) {
    const fs::path scratch =
        fs::temp_directory_path() / ("foliovue-bench-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const std::string command = "cd '" + scratch.string() + "' && TEXMFVAR='" + scratch.string() +
                                "/var' VARTEXFONTS='" + scratch.string() +
                                "/fonts' dvipng -q -D 100 -o page%d.png '" + forty_pages +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {  // makes the fonts
        fs::remove_all(scratch);
        return state.SkipWithError("dvipng failed (is it installed?)");
    }
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("dvipng failed");
    }
    state.SetItemsProcessed(state.iterations() * 40);
    fs::remove_all(scratch);
}
BENCHMARK(BM_DvipngFortyPages)->Unit(benchmark::kMillisecond);

void BM_FindOnTheLastOf998Pages(benchmark::State& state) {
    open_viewer viewer(data_dir + "/fixtures/dvi/pages998.dvi");
    if (!viewer.ok()) return state.SkipWithError("cannot open the document");
    for (auto _ : state) {
        current_page = 0;
        found_span = {};
        text_span match;
        if (!find_match("page 998 of", false, match) || match.page != 997)
            state.SkipWithError("no match on the last page");
    }
}
BENCHMARK(BM_FindOnTheLastOf998Pages)->Unit(benchmark::kMillisecond);

}  // namespace
