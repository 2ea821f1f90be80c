// The text behind a page's pixels. The page is interpreted as for drawing,
// with an observer that notes each character and draws none; the characters
// are then put together the way text extractors do for PDF: a gap wider than
// a fraction of the font's size is a word space, a baseline that moves more
// than half an x-height is a new line (unless the move is a raised or lowered
// piece of the same line), an accent and its letter become one character, and
// a hyphen at a line end joins its word when the next line goes on in lower
// case.
#include "dvi/page_text.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf8.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "dvi/kept_page_state.h"
#include "dvi/render.h"
#include "dvi/virtual_chars.h"
#include "fonts/font_records.h"
#include "platform/kernel.h"

namespace {

// Fractions of the font's size (its em).
constexpr double word_gap_fraction = 0.15;     // a gap wider than this is a space
constexpr double line_shift_fraction = 0.215;  // half the x-height of Computer Modern
constexpr double script_shift_fraction = 0.6;  // the most a raised or lowered piece moves
constexpr double script_back_fraction = 0.5;   // the most such a piece starts left of the last
constexpr double ascent_fraction = 0.75;       // the box of a glyph, for highlights
constexpr double descent_fraction = 0.25;

constexpr const char* replacement_character = "\xef\xbf\xbd";

// What the observer reads of the font in use, looked up again only when the
// font changes.
struct font_facts {
    HGLOBAL handle = 0;
    font_encoding encoding = font_encoding::unknown;
    const glyph_texts* named = nullptr;
    int32 size = 0;
};

std::vector<page_glyph>* collected = nullptr;
font_facts current_facts;
// A character of a virtual font whose text is known stands for the packet
// that draws it: the characters of the packet, this deep and deeper, are not
// noted. A virtual font of unknown text leaves its text to its own fonts.
constexpr int no_quiet_packets = 1 << 30;
int quiet_from_depth = no_quiet_packets;

const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

bool note_char(uint32 c) {
    const int depth = virtual_char_depth();
    if (depth >= quiet_from_depth) return false;
    quiet_from_depth = no_quiet_packets;
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return false;
    if (current_facts.handle != current_font) {
        const char* name = base_name(font->font_name);
        const font_encoding encoding = encoding_of_font(name);
        current_facts = {current_font, encoding,
                         encoding == font_encoding::unknown ? encoding_file_texts(name) : nullptr,
                         font->scaled_size};
    }
    if (font->virtual_chars != nullptr && c < chars_per_font) {
        const bool text_known =
            current_facts.encoding != font_encoding::unknown || current_facts.named != nullptr;
        if (!text_known) {
            GlobalUnlock(current_font);
            return false;
        }
        quiet_from_depth = depth + 1;
    }
    page_glyph g;
    g.code = c;
    g.encoding = current_facts.encoding;
    g.named = current_facts.named;
    g.font_size = current_facts.size;
    g.h = h;
    g.v = v;
    if (c < chars_per_font) {
        g.width = font->chars[c].tfm_width;
        g.pixel_width = font->chars[c].pixel_advance;
    }
    GlobalUnlock(current_font);
    g.left = hh;
    g.baseline = client_height - page_height_px + vv;
    const double size_px = static_cast<double>(g.font_size) * conv;
    g.ascent = rounded(size_px * ascent_fraction);
    g.descent = rounded(size_px * descent_fraction);
    collected->push_back(g);
    return false;
}

const char* glyph_text(const page_glyph& g) {
    const char* text = g.named != nullptr ? g.named->of(g.code) : text_of_code(g.encoding, g.code);
    return text == nullptr ? replacement_character : text;
}

char32_t first_code_point(const std::string& text) {
    if (text.empty()) return 0;
    int32_t at = 0;
    UChar32 c = 0;
    U8_NEXT(text.data(), at, static_cast<int32_t>(text.size()), c);
    return c < 0 ? 0 : static_cast<char32_t>(c);
}

// The only code point of `text`, or 0 when it holds none or more than one.
char32_t single_code_point(const std::string& text) {
    if (text.empty()) return 0;
    int32_t at = 0;
    UChar32 c = 0;
    U8_NEXT(text.data(), at, static_cast<int32_t>(text.size()), c);
    return c < 0 || at != static_cast<int32_t>(text.size()) ? 0 : static_cast<char32_t>(c);
}

std::string utf8_of(char32_t c) {
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, static_cast<UChar32>(c), error);
    return error ? std::string(replacement_character) : std::string(buffer, length);
}

// An accented letter: the precomposed character where Unicode has one, else
// the letter followed by the combining mark.
std::string accented(const std::string& letter, char32_t mark) {
    char32_t base = single_code_point(letter);
    if (base == U'\u0131') base = U'i';  // dotless i and j carry accents above
    if (base == U'\u0237') base = U'j';
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (base != 0 && U_SUCCESS(status)) {
        const UChar32 composed =
            unorm2_composePair(nfc, static_cast<UChar32>(base), static_cast<UChar32>(mark));
        if (composed >= 0) return utf8_of(static_cast<char32_t>(composed));
    }
    return (base != 0 ? utf8_of(base) : letter) + utf8_of(mark);
}

bool is_letter(const std::string& text) {
    const char32_t c = single_code_point(text);
    return c != 0 && u_isalpha(static_cast<UChar32>(c));
}

// The accent's middle lies over the letter.
bool accent_over(const page_glyph& accent, const page_glyph& letter) {
    const int64_t middle = static_cast<int64_t>(accent.h) + accent.width / 2;
    return middle >= letter.h && middle <= static_cast<int64_t>(letter.h) + letter.width;
}

bool single_glyph(const text_unit& unit) {
    return unit.first_glyph >= 0 && unit.first_glyph == unit.last_glyph;
}

// An accent set after its letter (as \c and \d set them) joins the letter.
void attach_trailing_accents(page_text& text) {
    std::vector<text_unit> kept;
    for (text_unit& unit : text.units) {
        const char32_t mark = single_glyph(unit) ? combining_mark_of(unit.text.c_str()) : 0;
        if (mark != 0 && !kept.empty() && single_glyph(kept.back()) &&
            is_letter(kept.back().text) &&
            accent_over(text.glyphs[unit.first_glyph], text.glyphs[kept.back().first_glyph])) {
            kept.back().text = accented(kept.back().text, mark);
            kept.back().last_glyph = unit.last_glyph;
        } else {
            kept.push_back(std::move(unit));
        }
    }
    text.units = std::move(kept);
}

class text_builder {
public:
    explicit text_builder(page_text& text) : text_(text) {}

    void add(int index) {
        const page_glyph& g = text_.glyphs[index];
        const std::string text = glyph_text(g);
        if (text.empty()) return;  // a compound word mark or the like: no text
        if (last_ >= 0) {
            if (joins_accent(index, text)) return;
            if (starts_line(g)) {
                end_line(text);
            } else if (g.h - end_of_last() > word_gap_fraction * text_.glyphs[last_].font_size) {
                text_.units.push_back({" ", -1, -1});
            }
        }
        if (line_start_ < 0 || line_is_accent_) {
            line_start_ = index;
            line_is_accent_ = combining_mark_of(text.c_str()) != 0;
        }
        text_.units.push_back({text, index, index});
        last_ = index;
    }

private:
    int64_t end_of_last() const {
        const page_glyph& last = text_.glyphs[last_];
        return static_cast<int64_t>(last.h) + last.width;
    }

    bool starts_line(const page_glyph& g) const {
        const page_glyph& line = text_.glyphs[line_start_];
        const double size = line.font_size;
        const double shift = std::fabs(static_cast<double>(g.v) - line.v);
        if (shift <= line_shift_fraction * size) return false;
        const bool goes_on =
            static_cast<double>(g.h) >= end_of_last() - script_back_fraction * size;
        return !(goes_on && shift < script_shift_fraction * size);
    }

    // A line ends; a hyphen at its end joins the word that the next line
    // goes on with in lower case.
    void end_line(const std::string& next) {
        text_unit& last = text_.units.back();
        if (last.text == "-" && u_islower(static_cast<UChar32>(first_code_point(next)))) {
            last.text.clear();
        } else {
            text_.units.push_back({"\n", -1, -1});
        }
        line_start_ = -1;
    }

    // An accent and the letter under it, set after it as TeX's \accent
    // sets them (raised in a box over a capital), become one unit.
    bool joins_accent(int index, const std::string& text) {
        text_unit& last = text_.units.back();
        if (!single_glyph(last) || !is_letter(text)) return false;
        const char32_t mark = combining_mark_of(last.text.c_str());
        const page_glyph& accent = text_.glyphs[last.first_glyph];
        const page_glyph& letter = text_.glyphs[index];
        const double shift = std::fabs(static_cast<double>(letter.v) - accent.v);
        if (mark == 0 || !accent_over(accent, letter) ||
            shift >= script_shift_fraction * letter.font_size) {
            return false;
        }
        last.text = accented(text, mark);
        last.last_glyph = index;
        if (line_is_accent_) {
            line_start_ = index;
            line_is_accent_ = false;
        }
        last_ = index;
        return true;
    }

    page_text& text_;
    int last_ = -1;        // the last glyph with text
    int line_start_ = -1;  // the glyph whose baseline is the line's
    bool line_is_accent_ = false;
};

}  // namespace

page_text assemble_page_text(std::vector<page_glyph> glyphs) {
    page_text text;
    text.glyphs = std::move(glyphs);
    text.units.reserve(text.glyphs.size() + text.glyphs.size() / 4);  // and the gaps
    text_builder builder(text);
    for (std::size_t i = 0; i < text.glyphs.size(); ++i) builder.add(static_cast<int>(i));
    attach_trailing_accents(text);
    return text;
}

std::string text_string(const page_text& text) {
    std::string out;
    for (const text_unit& unit : text.units) out += unit.text;
    if (!out.empty()) out += '\n';
    return out;
}

std::string text_between(const page_text& text, std::size_t first, std::size_t last) {
    std::string out;
    for (std::size_t i = first; i <= last && i < text.units.size(); ++i) out += text.units[i].text;
    return out;
}

bool read_page_text(int16 index, page_text& out) {
    std::vector<page_glyph> glyphs;
    bool ok = true;
    if (document_open != 0 && index >= 0 && index < page_count) {
        const kept_page_state kept_state;
        const kept<char_observer> kept_observer(observe_char);
        window_dc = 0;  // nothing to draw on: erasing and rules do nothing
        observe_char = note_char;
        collected = &glyphs;
        current_facts = {};
        quiet_from_depth = no_quiet_packets;
        ok = render_page(index) == 0;
        collected = nullptr;
    }
    out = assemble_page_text(std::move(glyphs));
    return ok;
}
