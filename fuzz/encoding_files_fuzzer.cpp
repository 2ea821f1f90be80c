// Encoding files and glyph lists of the TeX installation (font maps have
// fuzz_font_map): the same input read as each; every encoding vector has one name per code and every
// text is a code's text or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fonts/encoding_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    glyph_list list;
    add_glyph_list(input, list);
    if (const std::optional<glyph_names> names = parse_encoding_file(input)) {
        if (names->size() != encoding_codes) std::abort();
        const glyph_texts texts = texts_of_names(*names, list);
        for (std::uint32_t code = 0; code < encoding_codes; ++code) texts.of(code);
    }
    for (const auto& entry : list) text_of_glyph_name(entry.first, list);
    return 0;
}
