// Map lines are read with no trust in their contents: any bytes give some
// entry or none, never a crash.
#include "fonts/font_maps.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "fonts/tex_fonts.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

void skip_blanks(std::string_view& s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
}

// Returns a view into the caller's bytes and moves s past the word; the result is empty only when
// nothing but blanks was left, which read_instructions uses as its end.
std::string_view next_word(std::string_view& s) {
    skip_blanks(s);
    std::size_t end = 0;
    while (end < s.size() && !is_blank(s[end])) ++end;
    const std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

std::optional<double> number_of(std::string_view word) {
    double value = 0;
    // Taken before a leading plus is dropped, which from_chars would not accept; remove_prefix
    // moves only the front, so end still holds.
    const char* end = word.data() + word.size();
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    const auto [stop, error] = std::from_chars(word.data(), end, value);
    // The whole word must be a number, so "0.5x" is none; from_chars also reads "inf" and "nan",
    // hence the finite test.
    if (error != std::errc{} || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The PostScript between quotes: "<number> SlantFont" and "<number>
// ExtendFont" are the operators that change the glyphs' shapes; the rest
// (ReEncodeFont and its vector's name) the encoding file says again.
void read_instructions(std::string_view code, font_map_entry& entry) {
    std::optional<double> last;
    while (!code.empty()) {
        const std::string_view word = next_word(code);
        if (word.empty()) break;
        if (word == "SlantFont" && last && std::fabs(*last) <= max_font_slant) {
            entry.slant = *last;
        } else if (word == "ExtendFont" && last && *last >= min_font_extend &&
                   *last <= max_font_extend) {
            entry.extend = *last;
        }
        // Any other word clears the number, so an operator takes only the word directly before it:
        // ".167 SlantFont" gives 0.167, ".167 x SlantFont" leaves slant alone.
        last = number_of(word);
    }
}

bool is_encoding_file(std::string_view name) {
    return name.size() > 4 && name.ends_with(".enc");
}

}  // namespace

std::optional<font_map_entry> parse_font_map_line(std::string_view line) {
    skip_blanks(line);
    if (line.empty() || std::string_view("%#*;").find(line.front()) != std::string_view::npos)
        return std::nullopt;
    font_map_entry entry;
    entry.tfm_name = next_word(line);
    bool file_follows = false;  // a lone "<", "<<" or "<[" before its file's name
    while (true) {
        skip_blanks(line);
        if (line.empty()) break;
        // Tested before next_word, which would cut the quoted code at its first blank.
        if (line.front() == '"') {
            const std::size_t end = line.find('"', 1);
            // Without a closing quote the rest of the line is the code, and the loop then ends.
            read_instructions(line.substr(1, end == std::string_view::npos ? end : end - 1), entry);
            line.remove_prefix(end == std::string_view::npos ? line.size() : end + 1);
            continue;
        }
        std::string_view word = next_word(line);
        // front() needs a word that is not empty: the blanks are skipped and the empty line has
        // left the loop.
        const bool file = file_follows || word.front() == '<';
        file_follows = false;
        while (!word.empty() && (word.front() == '<' || word.front() == '[')) word.remove_prefix(1);
        // "<<a.pfb" has become "a.pfb" here, while a lone "<" leaves nothing and marks the next
        // word as the file.
        if (file && word.empty()) {
            file_follows = true;
        } else if (file && is_encoding_file(word)) {
            if (entry.encoding_file.empty()) entry.encoding_file = word;
        } else if (file) {
            if (entry.font_file.empty()) entry.font_file = word;
        } else if (entry.ps_name.empty() && !number_of(word)) {
            entry.ps_name = word;  // a number here is one of pdfTeX's old flags
        }
    }
    return entry;
}

font_map parse_font_map(std::string_view file) {
    font_map map;
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        const std::string_view line = file.substr(0, end);
        file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
        // A repeated name leaves the map as it was, since try_emplace does not replace an entry.
        if (std::optional<font_map_entry> entry = parse_font_map_line(line))
            map.try_emplace(entry->tfm_name, std::move(*entry));
    }
    return map;
}

const font_map_entry* installation_map_entry(const char* tfm_name) {
    // Comes before the static map, so a call made while the installation is off does not fix an
    // empty map for the run.
    if (!tex_fonts_on()) return nullptr;
    // Never destroyed: read once a run, needed to the end.
    static const font_map& map = *new font_map([] {
        std::string path;
        for (const char* name : {"pdftex.map", "psfonts.map"}) {
            if (!find_tex_support_file(tex_support_file::font_map, name, &path)) continue;
            std::ifstream in(path, std::ios::binary);
            return parse_font_map(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        // Neither map was found: the empty map is kept, and later calls do not search again.
        return font_map{};
    }());
    const auto found = map.find(std::string_view(tfm_name));
    // The map is not changed after it is read, so the pointer stays valid for the run.
    return found != map.end() ? &found->second : nullptr;
}
