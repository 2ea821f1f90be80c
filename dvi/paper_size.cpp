// The document's paper: its pages are read for specials until the first
// papersize special, the way dvips takes it.
#include "dvi/paper_size.h"

#include <cstdio>

#include "core/state.h"
#include "dvi/page_scan.h"

paper_size document_paper() {
    if (document_open == 0 || dvi_file == nullptr) return {};
    const long kept = std::ftell(dvi_file);
    std::optional<paper_size> paper;
    for (int16 page = 0; page < page_count && !paper; ++page) {
        scan_page(page_table[page], [&](std::string_view text, int32) {
            if (!paper) paper = paper_of_special(text);
        });
    }
    std::clearerr(dvi_file);
    std::fseek(dvi_file, kept, SEEK_SET);
    return paper.value_or(paper_size{});
}
