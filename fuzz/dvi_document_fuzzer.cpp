// A DVI document: the input's first byte picks the Size and, from 18 on, a
// limit on memory blocks (to reach the out-of-space paths); the rest is the DVI
// file. It is opened with the fixture fonts and substitution file, every page
// is drawn into a client area and read for its text, and it is closed again.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/state.h"
#include "dvi/document.h"
#include "dvi/page_text.h"
#include "dvi/render.h"
#include "fonts/glyphs.h"
#include "fuzz/fuzz_files.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static platform::HeadlessHost host;
    test_support::start_fresh(host);
    const std::size_t blocks_before = platform::live_blocks();
    {
        test_support::Canvas canvas(850, 1000);
        test_support::frame_page_at_one_inch_margins();
        if (data[0] >= resolution_count) {
            const long long steps = data[0] / resolution_count;
            platform::set_allocation_limit(static_cast<long long>(platform::allocated_bytes()) +
                                           steps * steps * 2048);
        }
        resolution_index = static_cast<int16>(data[0] % resolution_count);
        font_resolution = resolution_table[resolution_index];
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
        const fuzz::Scratch scratch;
        const std::string path = scratch.write("input.dvi", data + 1, size - 1);
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        if (open_document(dvi_path) == 0) {
            document_open = 1;
            for (int page = 0; page < page_count; ++page) {
                if (render_page(page_table[page]) != 0) break;
                page_text text;
                if (!read_page_text(static_cast<int16>(page), text)) break;
                text_between(text, 0, text.units.size());
            }
            document_open = 0;
        }
        close_document();
        platform::set_allocation_limit(-1);
    }
    if (subst_file != nullptr) {
        std::fclose(subst_file);
        subst_file = nullptr;
    }
    host.clear_log();
    fuzz::require_no_blocks(platform::live_blocks(), blocks_before);
    return 0;
}
