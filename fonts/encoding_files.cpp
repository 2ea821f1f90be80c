// Encoding files, font maps and glyph lists: all three are text, read with
// no trust in their contents (any bytes give some answer, never a crash).
#include "fonts/encoding_files.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>

#include "fonts/font_maps.h"
#include "fonts/tex_fonts.h"

namespace {

constexpr char32_t last_code_point = 0x10FFFF;
constexpr char32_t no_text_mark = 0x200C;  // zero width non-joiner: TeX's compound word mark

// The carriage return counts as blank, so a file with CRLF line ends leaves no stray character on
// the last code or glyph name of a line.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Does no checking of its own: callers pass c through usable() first. U+00E9 takes the two-byte
// branch: 0xE9 >> 6 is 3, giving C3, and the low six bits 0x29 give A9.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Surrogates (D800 to DFFF) are halves of UTF-16 pairs and have no valid UTF-8 form.
bool usable(char32_t c) {
    return c <= last_code_point && !(c >= 0xD800 && c <= 0xDFFF) &&
           !(c >= 0xE000 && c <= 0xF8FF);  // private use: no text a reader can use
}

// The text of one code point: typographic ligatures as their letters.
void append_text(std::string& out, char32_t c) {
    // The order is that of the code points from U+FB00, since c - 0xFB00 is the index: U+FB03
    // gives "ffi". The last two entries, U+FB05 (long s with t) and U+FB06, both read "st".
    static constexpr const char* ligatures[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    if (c >= 0xFB00 && c < 0xFB00 + std::size(ligatures)) {
        out += ligatures[c - 0xFB00];
    } else if (c != no_text_mark) {
        append_utf8(out, c);
    }
}

// Hexadecimal digits only, as a number; nothing past the last code point.
std::optional<char32_t> hex_value(std::string_view digits) {
    // Six digits at most keep the value below 2^24, so the multiplication below cannot overflow.
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    char32_t value = 0;
    for (char d : digits) {
        // Lowercase digits are refused, which keeps ordinary glyph names starting with u from
        // being read as numbers.
        const int digit = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                          : d >= 'A' && d <= 'F'                      ? d - 'A' + 10
                                                                      : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return value <= last_code_point ? std::optional<char32_t>(value) : std::nullopt;
}

// "0053 0053" (a glyph list's value) as text; nothing when a part is bad.
std::optional<std::string> text_of_hex_list(std::string_view list) {
    std::string out;
    // Kept apart from out.empty(): the value "200C" is valid but adds no text, so it must return
    // an empty string, while a blank list returns nothing.
    bool any = false;
    while (!list.empty()) {
        while (!list.empty() && is_blank(list.front())) list.remove_prefix(1);
        std::size_t end = 0;
        while (end < list.size() && !is_blank(list[end])) ++end;
        // Reached when only blanks were left after the last group.
        if (end == 0) break;
        const std::optional<char32_t> c = hex_value(list.substr(0, end));
        if (!c || !usable(*c)) return std::nullopt;
        append_text(out, *c);
        any = true;
        list.remove_prefix(end);
    }
    return any ? std::optional<std::string>(out) : std::nullopt;
}

// uniXXXX (one or more groups of four) and uXXXX to uXXXXXX.
std::optional<std::string> text_of_unicode_name(std::string_view name) {
    // Without the length test a bare "uni" would pass, as 0 is a multiple of 4, and would come
    // back as known but empty text. "uni00410042" has two groups and gives "AB"; one bad group
    // refuses the whole name.
    if (name.starts_with("uni") && name.size() > 3 && (name.size() - 3) % 4 == 0) {
        std::string out;
        for (std::size_t at = 3; at < name.size(); at += 4) {
            const std::optional<char32_t> c = hex_value(name.substr(at, 4));
            if (!c || !usable(*c)) return std::nullopt;
            append_text(out, *c);
        }
        return out;
    }
    if (name.starts_with("u") && name.size() >= 5 && name.size() <= 7) {
        const std::optional<char32_t> c = hex_value(name.substr(1));
        if (!c || !usable(*c)) return std::nullopt;
        std::string out;
        append_text(out, *c);
        return out;
    }
    return std::nullopt;
}

// Cuts the line off the front of file, so the caller's view shrinks to the rest. A last line
// without a newline is returned too, and file is then empty, which ends the caller's loop.
std::string_view next_line(std::string_view& file) {
    const std::size_t end = file.find('\n');
    const std::string_view line = file.substr(0, end);
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
    return line;
}

}  // namespace

std::optional<glyph_names> parse_encoding_file(std::string_view file) {
    // PostScript text: % starts a comment to the line's end.
    std::string text;
    text.reserve(file.size());
    bool comment = false;
    for (char c : file) {
        if (c == '\n' || c == '\r') comment = false;
        if (c == '%') comment = true;
        // Comments become blanks before the search for brackets, so a '[', ']' or '/' inside one
        // is not taken for part of the vector.
        text += comment ? ' ' : c;
    }
    const std::size_t open = text.find('[');
    if (open == std::string::npos) return std::nullopt;
    const std::size_t close = text.find(']', open);
    if (close == std::string::npos) return std::nullopt;
    glyph_names names;
    std::size_t at = open + 1;
    while (at < close && names.size() < encoding_codes) {
        while (at < close && text[at] != '/') ++at;
        if (at >= close) break;
        // A name ends at a blank or at the next slash, so "/a/b" gives two names. The slash itself
        // is left for the search at the top of the loop.
        std::size_t end = ++at;
        while (end < close && !is_blank(text[end]) && text[end] != '/') ++end;
        names.emplace_back(text.substr(at, end - at));
        at = end;
    }
    // A short vector is filled up with empty names, so the result has one entry for each of the
    // 256 codes; names beyond that were not read.
    names.resize(encoding_codes);
    return names;
}

void add_glyph_list(std::string_view file, glyph_list& list) {
    while (!file.empty()) {
        const std::string_view line = next_line(file);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t semicolon = line.find(';');
        if (semicolon == 0 || semicolon == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, semicolon);
        std::string_view value = line.substr(semicolon + 1);
        value = value.substr(0, value.find(','));  // the first of its alternatives
        const std::optional<std::string> text = text_of_hex_list(value);
        // The first definition of a name stays, so the order in which lists are added decides
        // which one wins.
        if (text && list.find(name) == list.end()) list.emplace(std::string(name), *text);
    }
}

// Each part between underscores is looked up in the list first, then as a uniXXXX or uXXXX form.
// "f_i" joins the texts of "f" and "i"; one unknown part makes the whole name unknown.
std::optional<std::string> text_of_glyph_name(std::string_view name, const glyph_list& list) {
    name = name.substr(0, name.find('.'));  // "a.sc", "one.oldstyle"
    // ".notdef" ends here, since nothing is left of it before the dot.
    if (name.empty()) return std::nullopt;
    std::string out;
    while (true) {
        const std::size_t underscore = name.find('_');
        const std::string_view part = name.substr(0, underscore);
        const auto entry = list.find(part);
        if (entry != list.end()) {
            out += entry->second;
        } else if (const std::optional<std::string> text = text_of_unicode_name(part)) {
            out += *text;
        } else {
            return std::nullopt;
        }
        if (underscore == std::string_view::npos) break;
        name.remove_prefix(underscore + 1);
    }
    return out;
}

glyph_texts texts_of_names(const glyph_names& names, const glyph_list& list) {
    glyph_texts texts;
    for (std::size_t code = 0; code < names.size() && code < encoding_codes; ++code) {
        if (const std::optional<std::string> text = text_of_glyph_name(names[code], list)) {
            // A known code may still have empty text, so known, not the string, tells whether the
            // code was understood.
            texts.text[code] = *text;
            texts.known[code] = true;
        }
    }
    return texts;
}

namespace {

// A file that cannot be opened reads as an empty string, which the parsers treat as holding no
// entries.
std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the installation gave, read at the first font that asks.
struct installation_encodings {
    bool read = false;
    glyph_list glyphs;
    // Keyed by encoding file, so fonts naming the same one share a table. A null pointer records a
    // file that was not found or held no vector.
    std::map<std::string, std::unique_ptr<glyph_texts>, std::less<>> texts_of_file;
};

installation_encodings& installation() {
    static installation_encodings kept;
    if (!kept.read) {
        // Set before the search, so lists that are not found are not looked for again.
        kept.read = true;
        std::string path;
        // TeX's own names first (cwm, dotlessj, SS), then Adobe's.
        for (const char* list : {"texglyphlist.txt", "glyphlist.txt"}) {
            if (find_tex_support_file(tex_support_file::glyph_list, list, &path)) {
                add_glyph_list(read_whole(path), kept.glyphs);
            }
        }
    }
    return kept;
}

}  // namespace

// The pointer returned stays owned by the kept map, whose entries are not removed or replaced
// here; callers must not delete it.
const glyph_texts* encoding_file_texts(const char* tfm_name) {
    if (!tex_fonts_on()) return nullptr;
    const font_map_entry* entry = installation_map_entry(tfm_name);
    if (entry == nullptr || entry->encoding_file.empty()) return nullptr;
    const std::string& file = entry->encoding_file;
    installation_encodings& found = installation();
    auto texts = found.texts_of_file.find(file);
    if (texts == found.texts_of_file.end()) {
        std::unique_ptr<glyph_texts> read;
        std::string path;
        if (find_tex_support_file(tex_support_file::encoding, file.c_str(), &path)) {
            if (const std::optional<glyph_names> names = parse_encoding_file(read_whole(path))) {
                read = std::make_unique<glyph_texts>(texts_of_names(*names, found.glyphs));
            }
        }
        // Failures are stored as well, so a missing file costs one search and not one for every
        // request.
        texts = found.texts_of_file.emplace(file, std::move(read)).first;
    }
    return texts->second.get();
}
