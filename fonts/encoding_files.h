// The text of fonts that come with an encoding file: the font map names a
// font's .enc file, the file names a glyph for each code, and the Adobe
// Glyph List (with TeX's extensions) gives each name its Unicode text.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int encoding_codes = 256;

// The glyph names of an encoding vector, one per code; "" (or ".notdef")
// where it has none.
using glyph_names = std::vector<std::string>;

// The UTF-8 text of each code of one font.
struct glyph_texts {
    std::array<std::string, encoding_codes> text;
    std::bitset<encoding_codes> known;
    // The text of code, or nullptr when the encoding names no known glyph.
    const char* of(std::uint32_t code) const {
        return code < encoding_codes && known[code] ? text[code].c_str() : nullptr;
    }
};

// Glyph names and the code points they stand for, as UTF-8.
using glyph_list = std::map<std::string, std::string, std::less<>>;

// The encoding vector of a PostScript encoding file ("/Name [ /a /b ... ] def");
// nothing when the file holds no vector.
std::optional<glyph_names> parse_encoding_file(std::string_view file);

// Adds the entries of a glyph list ("name;XXXX XXXX,YYYY", # comments) that
// are not in `list` yet (the first alternative of each).
void add_glyph_list(std::string_view file, glyph_list& list);

// The text of one glyph name: its entry in the list, or the uniXXXX and
// uXXXX[XX] forms; suffixes after a dot dropped, ligatures of parts with '_'
// joined, typographic ligatures (U+FB00..) spelled out. Nothing when unknown.
std::optional<std::string> text_of_glyph_name(std::string_view name, const glyph_list& list);

// The text of each code of an encoding vector.
glyph_texts texts_of_names(const glyph_names& names, const glyph_list& list);

// The texts of font `tfm_name` through the TeX installation's font map (that
// of the outline fonts, font_maps.h), its
// encoding file and glyph lists, read once a run (kept for it); nullptr when
// the installation is off or gives the font no encoding file.
const glyph_texts* encoding_file_texts(const char* tfm_name);
