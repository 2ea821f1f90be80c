// The pdfmark array is read token by token, so that a key written inside a
// title's string is never taken for a key.
#include "dvi/specials/outline_specials.h"

#include <algorithm>
#include <cstdint>

#include "dvi/specials/ps_strings.h"
#include "dvi/specials/special_text.h"

namespace {

// The special has to end in exactly this text, single blanks included; it is cut off before the
// tokens are read.
constexpr std::string_view bookmark_end = "/OUT pdfmark end";

bool is_white(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\0';
}

bool is_delimiter(char ch) {
    return is_white(ch) || ch == '(' || ch == ')' || ch == '<' || ch == '>' || ch == '[' ||
           ch == ']' || ch == '{' || ch == '}' || ch == '/' || ch == '%';
}

// With bad, the position tells the reason: at the end of the text nothing was left, before it a
// string failed.
enum class token_kind { name, string, number, other, bad };

struct token {
    token_kind kind = token_kind::bad;
    std::string text;  // a name without its slash, a string's bytes, else as written
};

// The token at text[at], moving `at` past it; kind bad at the end or where a
// string never ends.
token next_token(std::string_view text, std::size_t& at) {
    while (at < text.size()) {
        if (is_white(text[at])) {
            ++at;
        } else if (text[at] == '%') {
            while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
        } else {
            break;
        }
    }
    token result;
    if (at >= text.size()) return result;
    const char ch = text[at];
    // A lone less-than sign opens a hexadecimal string, a doubled one a dictionary.
    if (ch == '(' || (ch == '<' && text.substr(at, 2) != "<<")) {
        std::size_t end = at;
        // On failure `at` stays at the string's opening, which is how parse_outline_special tells
        // a broken string from the plain end of the text.
        if (!read_ps_string(text, at, &result.text, &end)) return result;
        at = end;
        result.kind = token_kind::string;
        return result;
    }
    if (ch == '<' || ch == '>') {  // << and >>, or a stray >
        const std::size_t length = text.substr(at, 2) == std::string(2, ch) ? 2 : 1;
        result.text = std::string(text.substr(at, length));
        at += length;
        result.kind = token_kind::other;
        return result;
    }
    if (ch == '[' || ch == ']' || ch == '{' || ch == '}' || ch == ')') {
        result.text = std::string(1, ch);
        ++at;
        result.kind = token_kind::other;
        return result;
    }
    const std::size_t start = ch == '/' ? at + 1 : at;
    std::size_t end = start;
    while (end < text.size() && !is_delimiter(text[end])) ++end;
    result.text = std::string(text.substr(start, end - start));
    // A word has at least one character, since ch is no delimiter here, and a name at least its
    // slash. So each token that is not bad moves `at` forward, and the caller's loop ends.
    at = end;
    if (ch == '/') {
        result.kind = token_kind::name;
    } else {
        std::string_view digits = result.text;
        if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
        // Only whole numbers count: "-12" is a number, while "3.5" and a lone "-" are of kind
        // other.
        const bool integer =
            !digits.empty() &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        result.kind = integer ? token_kind::number : token_kind::other;
    }
    return result;
}

// The number as written, saturated to 32 bits; "-0" is 0.
int32 number_value(const std::string& text) {
    std::string_view digits = text;
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    int64_t value = 0;
    constexpr int64_t limit = INT32_MAX;
    // Capping after each digit keeps the product far within 64 bits however many digits follow:
    // "99999999999" ends as 2147483647, and with a minus as -2147483647.
    for (const char ch : digits) value = std::min(limit, value * 10 + (ch - '0'));
    return static_cast<int32>(negative ? -value : value);
}

}  // namespace

std::optional<outline_mark> parse_outline_special(std::string_view text) {
    while (!text.empty() && is_white(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_white(text.back())) text.remove_suffix(1);
    if (!text.starts_with(hyperref_ps_prefix) || !text.ends_with(bookmark_end)) return {};
    text = text.substr(hyperref_ps_prefix.size(),
                       text.size() - hyperref_ps_prefix.size() - bookmark_end.size());
    std::size_t at = 0;
    token first = next_token(text, at);
    if (first.kind != token_kind::other || first.text != "[") return {};

    outline_mark mark;
    for (token key = next_token(text, at); key.kind != token_kind::bad;
         key = next_token(text, at)) {
        // Brackets, numbers and strings that stand where a key could are stepped over.
        if (key.kind != token_kind::name) continue;
        const std::size_t value_at = at;
        const token value = next_token(text, at);
        // A key with nothing after it, or with a broken string, voids the whole mark.
        if (value.kind == token_kind::bad) return {};
        if (key.text == "Count" && value.kind == token_kind::number) {
            mark.count = number_value(value.text);
        } else if (key.text == "Dest" &&
                   (value.kind == token_kind::string || value.kind == token_kind::name)) {
            mark.destination = value.text;
        } else if (key.text == "Page" && value.kind == token_kind::number) {
            // A negative page becomes 0.
            mark.page = std::max<int32>(0, number_value(value.text));
        } else if (key.text == "Title" && value.kind == token_kind::string) {
            // Only the title is converted; the destination keeps its text as the token gave it.
            mark.title = pdf_text_to_utf8(value.text);
        } else {
            // In "/View /Title (x)" the name Title first reads as the value of View. Going back
            // lets the next round take it as a key with its string; without that the title would
            // be lost.
            at = value_at;  // another key's value, or a key of its own
        }
    }
    // A string that never ends spoils the whole mark.
    if (at < text.size()) return {};
    // A key given twice keeps its last usable value, and keys that never came leave the defaults
    // of outline_mark.
    return mark;
}
