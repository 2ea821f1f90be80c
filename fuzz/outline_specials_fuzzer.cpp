// hyperref's bookmarks: the input is a run of specials separated by NUL
// bytes, each read as a bookmark and noted for the outline; every title must
// be well-formed UTF-8 of one line, and every level at most one below the
// entry before it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dvi/outline.h"
#include "dvi/specials/outline_specials.h"
#include "dvi/specials/ps_strings.h"

namespace {

bool one_line_of_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x20 || lead == 0x7F) return false;
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead >= 0x80 && lead < 0xC2) return false;
        if (lead > 0xF4 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    forget_outline();
    std::size_t at = 0;
    while (at <= input.size()) {
        std::size_t end = input.find('\0', at);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view special = input.substr(at, end - at);
        const auto mark = parse_outline_special(special);
        if (mark && !one_line_of_utf8(mark->title)) std::abort();
        if (!one_line_of_utf8(pdf_text_to_utf8(special))) std::abort();
        note_outline_special(special);
        at = end + 1;
    }
    int level = 0;
    for (const outline_entry& entry : document_outline()) {
        if (entry.level < 1 || entry.level > level + 1 || entry.page != -1) std::abort();
        if (!one_line_of_utf8(entry.title)) std::abort();
        level = entry.level;
    }
    forget_outline();
    return 0;
}
