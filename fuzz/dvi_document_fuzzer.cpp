// A DVI document: the input's first byte picks the Size and, from 18 on, a
// limit on memory blocks (to reach the out-of-space paths); the rest is the DVI
// file. It is opened with the fixture fonts and substitution file, every page
// is drawn into a client area and read for its text, its paper is looked for
// among its specials, and it is closed again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/state.h"
#include "dvi/document.h"
#include "dvi/page_text.h"
#include "dvi/paper_size.h"
#include "dvi/render.h"
#include "fuzz/document_run.h"
#include "platform/kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::run_document_input(data[0], [&] {
        if (data[0] >= resolution_count) {
            const long long steps = data[0] / resolution_count;
            platform::set_allocation_limit(static_cast<long long>(platform::allocated_bytes()) +
                                           steps * steps * 2048);
        }
        const fuzz::Scratch scratch;
        const std::string path = scratch.write("input.dvi", data + 1, size - 1);
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        if (open_document(dvi_path) == 0) {
            document_open = 1;
            document_paper();
            for (int page = 0; page < page_count; ++page) {
                if (render_page(page) != 0) break;
                page_text text;
                if (!read_page_text(static_cast<int16>(page), text)) break;
                text_between(text, 0, text.units.size());
            }
            document_open = 0;
        }
        close_document();
        platform::set_allocation_limit(-1);
    });
    return 0;
}
