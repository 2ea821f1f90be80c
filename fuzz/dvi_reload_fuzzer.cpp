// A new version of a shown document: the fixture basic.dvi is opened and its
// pages drawn, then the input (first byte: the Size, as in the document
// harness; the rest: the new DVI file) is loaded as its next version. Whether
// the new version loaded or the old one came back, every page of the
// document now shown is drawn, and it is closed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/state.h"
#include "dvi/document.h"
#include "dvi/document_reload.h"
#include "dvi/render.h"
#include "fuzz/document_run.h"

namespace {

void draw_every_page() {
    for (int page = 0; page < page_count; ++page)
        if (render_page(page) != 0) break;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::run_document_input(data[0], [&] {
        const fuzz::Scratch scratch;
        if (open_document(FOLIOVUE_TEST_DATA "/fixtures/dvi/basic.dvi") == 0) {
            draw_every_page();
            const std::string path = scratch.write("input.dvi", data + 1, size - 1);
            std::string failure;
            load_new_version(path.c_str(), failure);
            draw_every_page();
        }
        close_document();
    });
    return 0;
}
