// Lines of the font maps that updmap writes for pdfTeX and dvips: which
// outline file draws a TFM font, through which encoding file, slanted or
// extended by how much.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

struct font_map_entry {
    std::string tfm_name;
    std::string ps_name;
    std::string encoding_file;  // "" when the font keeps its own encoding
    std::string font_file;      // "" for a font the printer is to have
    double slant = 0;           // SlantFont: x += slant * y
    double extend = 1;          // ExtendFont: x *= extend
};

// The bounds within which a slant or an extension is taken; a value outside
// them (or no number at all) is left out, as if the line did not give it.
constexpr double max_font_slant = 1;
constexpr double min_font_extend = 0.01;
constexpr double max_font_extend = 10;

// One line of a map; nothing for a comment, a blank line or a line that
// names no font.
std::optional<font_map_entry> parse_font_map_line(std::string_view line);

using font_map = std::map<std::string, font_map_entry, std::less<>>;

// Every entry of a map file, by TFM name; the first entry of a name wins.
font_map parse_font_map(std::string_view file);

// The entry of tfm_name in the TeX installation's pdftex.map (else
// psfonts.map), read once a run; nullptr when there is none or the
// installation is off.
const font_map_entry* installation_map_entry(const char* tfm_name);
