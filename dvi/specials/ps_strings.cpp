/*
 * Decodes the strings that specials carry in two separate steps: read_ps_string turns PostScript
 * source into raw bytes, and pdf_text_to_utf8 turns such bytes into UTF-8. The first chooses the
 * literal or the hexadecimal reader by the opening character, and both write their outputs only
 * once the closing delimiter is found. The second chooses a decoder by the leading byte-order
 * mark. Each decoder passes its characters through append_utf8, where control characters and
 * surrogates are replaced.
 */
#include "dvi/specials/ps_strings.h"

#include <array>
#include <cstdint>

namespace {

constexpr int octal_digits = 3;
constexpr char32_t replacement = 0xFFFD;
constexpr char32_t blank = 0x20;

bool is_octal(char ch) {
    return ch >= '0' && ch <= '7';
}

int hex_value(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

bool is_white(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\0';
}

// The escape after a backslash at text[i]; i is left on its last character.
void read_escape(std::string_view text, std::size_t& i, std::string& value) {
    const char next = text[i];
    if (is_octal(next)) {
        int code = 0;
        // At most three digits belong to the escape: "\1012" is the byte 65, "A", and then a plain
        // "2".
        for (int digits = 0; digits < octal_digits && i < text.size() && is_octal(text[i]);
             ++digits, ++i)
            code = code * 8 + (text[i] - '0');
        // The loop stops one past the last digit, and the caller's own loop steps on by one;
        // without this step back a character would be lost.
        --i;
        // Three digits can reach 511, so only the low eight bits are kept: "\400" becomes 0.
        value += static_cast<char>(code & 0xFF);
        return;
    }
    switch (next) {
        case 'n':
            value += '\n';
            return;
        case 'r':
            value += '\r';
            return;
        case 't':
            value += '\t';
            return;
        case 'b':
            value += '\b';
            return;
        case 'f':
            value += '\f';
            return;
        case '\r':  // a line continued: the line end is dropped
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            return;
        case '\n':
            return;
        default:
            value += next;
            return;  // \\ \( \) and, as PostScript has it, any other
    }
}

// The caller has checked the opening parenthesis at text[at], which is why depth starts at 1. In
// "(a(b)c)" the inner ")" only brings depth from 2 back to 1 and is kept, giving "a(b)c".
bool literal_string(std::string_view text, std::size_t at, std::string* out, std::size_t* end) {
    int depth = 1;
    std::string value;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\\') {
            // A backslash that ends the text has nothing to escape, and the string can no longer
            // close.
            if (++i >= text.size()) return false;
            read_escape(text, i, value);
            // Skipping the rest of the loop keeps "\(" and "\)" out of the depth count.
            continue;
        }
        if (ch == '(') ++depth;
        if (ch == ')' && --depth == 0) {
            *out = std::move(value);
            if (end != nullptr) *end = i + 1;
            return true;
        }
        value += ch;
    }
    return false;
}

// Digits are joined in pairs, with high holding the first of a pair and -1 when none is waiting.
// "<48 6>" gives the bytes 0x48 and 0x60.
bool hex_string(std::string_view text, std::size_t at, std::string* out, std::size_t* end) {
    std::string value;
    int high = -1;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '>') {
            if (high >= 0) value += static_cast<char>(high << 4);  // an odd digit: 0 follows
            *out = std::move(value);
            if (end != nullptr) *end = i + 1;
            return true;
        }
        if (is_white(ch)) continue;
        const int digit = hex_value(ch);
        if (digit < 0) return false;
        if (high < 0) {
            high = digit;
        } else {
            value += static_cast<char>((high << 4) | digit);
            high = -1;
        }
    }
    return false;
}

// Callers must keep the code at or below 0x10FFFF, as it is not checked here. For 0x20AC the
// three-byte branch writes E2 82 AC.
void append_utf8(std::string& out, char32_t code) {
    if (code < 0x20 || code == 0x7F) code = blank;
    if (code >= 0xD800 && code <= 0xDFFF) code = replacement;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string from_utf16(std::string_view bytes) {
    std::string out;
    // The high byte comes first. bytes[i + 1] must exist, which both uses check beforehand.
    const auto unit = [&bytes](std::size_t i) {
        return static_cast<char32_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                     static_cast<unsigned char>(bytes[i + 1]));
    };
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t first = unit(i);
        if (first >= 0xD800 && first <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t second = unit(i + 2);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                // Each surrogate carries ten bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200,
                // which is 0x1F600.
                append_utf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                // This skips the second surrogate; the loop's own step skips the first.
                i += 2;
                continue;
            }
        }
        append_utf8(out, first);  // a lone surrogate becomes U+FFFD there
    }
    if (i < bytes.size()) append_utf8(out, replacement);  // half a unit left over
    return out;
}

// The length of the UTF-8 sequence at bytes[i] and its code; 0 when malformed.
std::size_t utf8_sequence(std::string_view bytes, std::size_t i, char32_t& code) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // C0 and C1 could only start overlong forms, and leads above F4 only codes beyond 0x10FFFF, so
    // they count as malformed.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // The smallest code that needs each length, indexed by that length. E0 80 AF decodes to 0x2F,
    // below 0x800, and is refused as overlong.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF) return 0;
    return length;
}

std::string from_utf8(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const std::size_t length = utf8_sequence(bytes, i, code);
        // An encoded surrogate gets through utf8_sequence with length 3 and turns into U+FFFD in
        // append_utf8.
        append_utf8(out, length == 0 ? replacement : code);
        // After a malformed byte only that byte is skipped, so the loop moves on and a good
        // character right behind it survives.
        i += length == 0 ? 1 : length;
    }
    return out;
}

// PDFDocEncoding where it differs from Latin-1: 0x18-0x1F and 0x80-0xA0
// (0 marks a code without a character).
constexpr std::array<char32_t, 8> pdfdoc_accents = {0x02D8, 0x02C7, 0x02C6, 0x02D9,
                                                    0x02DD, 0x02DB, 0x02DA, 0x02DC};
constexpr std::array<char32_t, 33> pdfdoc_high = {
    0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, 0x2039, 0x203A, 0x2212,
    0x2030, 0x201E, 0x201C, 0x201D, 0x2018, 0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141,
    0x0152, 0x0160, 0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, 0,      0x20AC};

// Bytes outside the two tables keep their Latin-1 value, which is also their Unicode code.
char32_t pdfdoc_character(unsigned char byte) {
    if (byte >= 0x18 && byte <= 0x1F) return pdfdoc_accents[byte - 0x18];
    if (byte >= 0x80 && byte <= 0xA0) {
        const char32_t code = pdfdoc_high[byte - 0x80];
        return code == 0 ? replacement : code;
    }
    if (byte == 0x7F || byte == 0xAD) return replacement;
    return byte;
}

}  // namespace

bool read_ps_string(std::string_view text, std::size_t at, std::string* out, std::size_t* end) {
    if (at >= text.size()) return false;
    if (text[at] == '(') return literal_string(text, at, out, end);
    // "<<" opens a dictionary in PostScript, not a string. A lone "<" at the end of the text goes
    // to hex_string, which fails for want of a ">".
    if (text[at] == '<' && (at + 1 >= text.size() || text[at + 1] != '<'))
        return hex_string(text, at, out, end);
    return false;
}

std::string pdf_text_to_utf8(std::string_view bytes) {
    // The mark is cut off before decoding: FE FF 00 41 gives "A".
    if (bytes.starts_with("\xFE\xFF")) return from_utf16(bytes.substr(2));
    if (bytes.starts_with("\xEF\xBB\xBF")) return from_utf8(bytes.substr(3));
    std::string out;
    for (const char byte : bytes)
        append_utf8(out, pdfdoc_character(static_cast<unsigned char>(byte)));
    return out;
}
