// The PostScript layer's requests: specials separated by NUL bytes, each read
// for the layer, its colour specials applied to one dvips colour stack, and
// the whole page's program written. Whatever the text, the program holds a
// probe for every special sent on and ends with the page's eop.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dvi/postscript_program.h"
#include "dvi/specials/postscript_specials.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    page_program page;
    dvips_colour_stack colours;
    std::uint32_t number = 0;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string_view text = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const layer_special s = read_layer_special(text);
        placed_code placed;
        placed.special = ++number;
        if (s.kind == layer_special_kind::colour) {
            placed.code = colours.apply(text);
            if (placed.code.empty()) std::abort();  // a colour is always set
        } else if (s.kind == layer_special_kind::code || s.kind == layer_special_kind::transform) {
            placed.code = s.code;
            placed.at_current_point = s.at_current_point;
        } else if (s.kind == layer_special_kind::literal_header) {
            page.literal_headers.push_back(s.code);
            continue;
        } else {
            continue;
        }
        page.specials.push_back(placed);
    }
    const std::string program = postscript_of(page);
    if (!program.ends_with("eop end\n")) std::abort();
    return 0;
}
