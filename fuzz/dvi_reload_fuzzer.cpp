// A new version of a shown document: the fixture basic.dvi is opened and its
// pages drawn, then the input (first byte: the Size, as in the document
// harness; the rest: the new DVI file) is loaded as its next version. Whether
// the new version loaded or the old one came back, every page of the
// document now shown is drawn, and it is closed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/state.h"
#include "dvi/document.h"
#include "dvi/document_reload.h"
#include "dvi/render.h"
#include "fuzz/fuzz_files.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace {

void draw_every_page() {
    for (int page = 0; page < page_count; ++page)
        if (render_page(page_table[page]) != 0) break;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static platform::HeadlessHost host;
    test_support::start_fresh(host);
    const std::size_t blocks_before = platform::live_blocks();
    {
        test_support::Canvas canvas(850, 1000);
        test_support::frame_page_at_one_inch_margins();
        resolution_index = static_cast<int16>(data[0] % resolution_count);
        font_resolution = resolution_table[resolution_index];
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
        const fuzz::Scratch scratch;
        if (open_document(FOLIOVUE_TEST_DATA "/fixtures/dvi/basic.dvi") == 0) {
            draw_every_page();
            const std::string path = scratch.write("input.dvi", data + 1, size - 1);
            std::string failure;
            load_new_version(path.c_str(), failure);
            draw_every_page();
        }
        close_document();
    }
    if (subst_file != nullptr) {
        std::fclose(subst_file);
        subst_file = nullptr;
    }
    host.clear_log();
    fuzz::require_no_blocks(platform::live_blocks(), blocks_before);
    return 0;
}
