/*
 * Recognises graphicx's rotations and scalings by comparing all the tokens of a special with fixed
 * patterns. parse_transform_special removes "ps:", split cuts the rest at blanks, and classify
 * tries the patterns in turn while match_pattern collects the numbers. PostScript that fits no
 * pattern comes back as raw_postscript. Nothing is remembered between calls, so pairing begins
 * with ends is the caller's work.
 */
#include "dvi/specials/transform_specials.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view ps_prefix = "ps:";
constexpr std::string_view literal_prefix = "\"";
// A number longer than this is no number graphicx writes.
constexpr std::size_t max_number_length = 32;
// Beyond this many tokens a special cannot be one of the patterns.
constexpr std::size_t max_tokens = 24;

// A placeholder in a pattern: a number goes there.
constexpr std::string_view number_slot = "#";

constexpr std::string_view rotate_pattern[] = {
    "gsave",  "currentpoint", "currentpoint", "translate", number_slot, "neg",
    "rotate", "neg",          "exch",         "neg",       "exch",      "translate"};
constexpr std::string_view restore_pattern[] = {"currentpoint", "grestore", "moveto"};
constexpr std::string_view scale_pattern[] = {
    "currentpoint", "currentpoint", "translate", number_slot, number_slot, "scale",
    "neg",          "exch",         "neg",       "exch",      "translate"};
constexpr std::string_view unscale_pattern[] = {
    "currentpoint", "currentpoint", "translate", "1",   number_slot, "div", "1",
    number_slot,    "div",          "scale",     "neg", "exch",      "neg", "exch",
    "translate"};

bool is_blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

// Whitespace-separated tokens; false when there are too many to be a pattern.
bool split(std::string_view s, std::vector<std::string_view>* tokens) {
    std::size_t at = 0;
    while (at < s.size()) {
        while (at < s.size() && is_blank(s[at])) ++at;
        const std::size_t start = at;
        while (at < s.size() && !is_blank(s[at])) ++at;
        if (at == start) break;
        // The longest pattern has 15 tokens, so this limit turns away no match.
        if (tokens->size() == max_tokens) return false;
        // The tokens are views into the caller's text and hold only as long as it does.
        tokens->push_back(s.substr(start, at - start));
    }
    return true;
}

// A PostScript decimal number: sign, digits with at most one point, an
// optional exponent. No radix numbers, no infinities.
bool parse_number(std::string_view token, double* value) {
    // The shape is checked by hand because strtod alone would also take "inf", "nan" and "0x10".
    if (token.empty() || token.size() > max_number_length) return false;
    std::size_t i = 0;
    if (token[i] == '+' || token[i] == '-') ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < token.size(); ++i) {
        const char ch = token[i];
        if (ch >= '0' && ch <= '9') {
            ++digits;
        } else if (ch == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // ".5" and "5." have a digit and pass; "." and "-" do not.
    if (digits == 0) return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    if (i != token.size()) return false;
    // strtod needs a terminating null, which a view into the text does not have.
    const std::string copy(token);
    *value = std::strtod(copy.c_str(), nullptr);
    // "1e999" has the right shape but overflows to infinity, and is refused here.
    return std::isfinite(*value);
}

// bad_number means that the words all fit but a slot holds no usable number, which classify
// reports as malformed rather than as other PostScript.
enum class match { no, yes, bad_number };

// Whether the tokens follow the pattern word for word; the numbers in its
// slots go to numbers, in order.
template <std::size_t N>
match match_pattern(const std::vector<std::string_view>& tokens,
                    const std::string_view (&pattern)[N], double* numbers) {
    if (tokens.size() != N) return match::no;
    // Words are compared before a number is read, so a bad number counts only when the rest fits.
    for (std::size_t i = 0; i < N; ++i)
        if (pattern[i] != number_slot && tokens[i] != pattern[i]) return match::no;
    // numbers needs room for every slot in the pattern, at most two in those above.
    for (std::size_t i = 0; i < N; ++i)
        if (pattern[i] == number_slot && !parse_number(tokens[i], numbers++))
            return match::bad_number;
    return match::yes;
}

// The magnitude is tested, so a reflection by -1 passes, while 0 is too small.
bool sound_factor(double f) {
    const double m = std::fabs(f);
    return m >= min_scale_factor && m <= max_scale_factor;
}

transform_special classify(const std::vector<std::string_view>& tokens) {
    transform_special c;
    double n[2] = {0, 0};
    match m = match_pattern(tokens, rotate_pattern, n);
    if (m != match::no) {
        // The angle is stored even when the special turns out malformed, so kind has to be looked
        // at before it is used.
        c.angle = n[0];
        c.form = transform_kind::rotate;
        c.kind = m == match::yes && std::fabs(n[0]) <= max_rotation_degrees
                     ? transform_kind::rotate
                     : transform_kind::malformed;
        return c;
    }
    // This pattern has no slots, so the match is either yes or no.
    if (match_pattern(tokens, restore_pattern, n) == match::yes) {
        c.kind = transform_kind::restore;
        return c;
    }
    c.kind = transform_kind::scale;
    m = match_pattern(tokens, scale_pattern, n);
    if (m == match::no) {
        // The numbers are kept as written, not inverted: "1 2 div 1 4 div scale" gives x = 2 and y
        // = 4, the factors of the scaling being undone.
        c.kind = transform_kind::unscale;
        m = match_pattern(tokens, unscale_pattern, n);
    }
    if (m == match::no) {
        c.kind = transform_kind::raw_postscript;
        return c;
    }
    c.x = n[0];
    c.y = n[1];
    // The form is saved before kind can change: a scale by 0 and 1 ends as malformed with the form
    // scale.
    c.form = c.kind;
    if (m == match::bad_number || !sound_factor(c.x) || !sound_factor(c.y))
        c.kind = transform_kind::malformed;
    return c;
}

}  // namespace

transform_special parse_transform_special(const char* text, std::size_t length) {
    const std::string_view s(text, length);
    const bool ps = s.substr(0, ps_prefix.size()) == ps_prefix;
    if (!ps) {
        transform_special c;
        // A literal special is never matched against the patterns, even if its words would fit.
        if (s.substr(0, literal_prefix.size()) == literal_prefix)
            c.kind = transform_kind::raw_postscript;
        return c;
    }
    std::vector<std::string_view> tokens;
    if (!split(s.substr(ps_prefix.size()), &tokens)) {
        transform_special c;
        c.kind = transform_kind::raw_postscript;
        return c;
    }
    return classify(tokens);
}
