/*
 * Sorts a special by its opening characters into what the PostScript layer gets, and keeps the
 * stack that turns colour specials into PostScript. read_layer_special returns only a kind for a
 * colour special; its text goes to dvips_colour_stack::apply, which answers with the code for the
 * colour then in force. The stack is the state kept between specials, so colour specials must be
 * applied in document order.
 */
#include "dvi/specials/postscript_specials.h"

#include "dvi/specials/special_text.h"
#include "dvi/specials/transform_specials.h"

namespace {

constexpr std::string_view ps_prefix = "ps:";
constexpr std::string_view ps_raw_prefix = "ps::";
constexpr std::string_view begin_tag = "[begin]";
constexpr std::string_view end_tag = "[end]";
constexpr std::string_view literal_prefix = "\"";
constexpr std::string_view header_prefix = "!";
constexpr std::string_view colour_keyword = "color";
// dvips copies the named file into its output: no file is read for a page.
constexpr std::string_view plotfile_prefix = " plotfile ";
// Nesting beyond this is a document gone wrong, not a picture.
constexpr std::size_t max_colour_depth = 1024;

bool is_blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

std::string_view trimmed_front(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view trimmed(std::string_view s) {
    s = trimmed_front(s);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Whether `s` starts with the keyword followed by a blank or its end.
bool starts_with_word(std::string_view s, std::string_view word) {
    // The blank test keeps "colorful" from passing as "color".
    return s.starts_with(word) && (s.size() == word.size() || is_blank(s[word.size()]));
}

layer_special code_of(std::string_view code, bool at_current_point) {
    return {layer_special_kind::code, at_current_point, std::string(code)};
}

}  // namespace

layer_special read_layer_special(std::string_view text) {
    if (text.starts_with(header_prefix))
        return {layer_special_kind::literal_header, false, std::string(text.substr(1))};
    if (text.starts_with(literal_prefix)) {
        std::string code = "@beginspecial @setspecial\n";
        code += text.substr(literal_prefix.size());
        // The newline ends a PostScript % comment on the special's last line, which would
        // otherwise swallow @endspecial.
        code += "\n@endspecial";
        return {layer_special_kind::code, true, code};
    }
    if (starts_with_word(trimmed_front(text), colour_keyword))
        return {layer_special_kind::colour, false, {}};
    if (!text.starts_with(ps_prefix)) return {};
    // "ps::" also starts with "ps:", so it has to be dealt with before the single colon is cut off
    // below.
    if (text.starts_with(ps_raw_prefix)) {
        std::string_view rest = text.substr(ps_raw_prefix.size());
        if (rest.starts_with(begin_tag)) return code_of(rest.substr(begin_tag.size()), true);
        if (rest.starts_with(end_tag)) return code_of(rest.substr(end_tag.size()), false);
        return code_of(rest, false);
    }
    // hyperref's links and marks are the program's own; plot files are not read.
    if (text.starts_with(hyperref_ps_prefix)) return {};
    const std::string_view rest = text.substr(ps_prefix.size());
    if (rest.starts_with(plotfile_prefix)) return {};
    // After "ps:" the kind is never none, so whatever is not raw PostScript is one of graphicx's
    // patterns; a malformed one is sent on as a transform too.
    const transform_special c = parse_transform_special(text.data(), text.size());
    if (c.kind != transform_kind::raw_postscript)
        return {layer_special_kind::transform, true, std::string(rest)};
    return code_of(rest, true);
}

std::string dvips_colour_code(std::string_view colour) {
    colour = trimmed(colour);
    std::size_t end = 0;
    while (end < colour.size() && !is_blank(colour[end])) ++end;
    const std::string_view model = colour.substr(0, end);
    const std::string_view values = trimmed(colour.substr(end));
    if (values.empty()) return std::string(model);
    return std::string(values) + " TeXcolor" + std::string(model);
}

// The answer is the colour after the change, so a pop gives the one beneath: push Red, push Blue,
// pop returns "Red".
std::string dvips_colour_stack::apply(std::string_view text) {
    text = trimmed_front(text);
    if (!starts_with_word(text, colour_keyword)) return {};
    const std::string_view rest = trimmed(text.substr(colour_keyword.size()));
    if (starts_with_word(rest, "push")) {
        // A push without a colour stacks an empty entry, so that its pop still has something to
        // remove; current() reads that entry as Black.
        if (stack_.size() < max_colour_depth) stack_.emplace_back(trimmed(rest.substr(4)));
    } else if (rest == "pop") {
        if (!stack_.empty()) stack_.pop_back();
    } else if (!rest.empty()) {
        // A colour without push replaces the whole stack, as dvips has it.
        stack_.assign(1, std::string(rest));
    }
    return current();
}

std::string dvips_colour_stack::current() const {
    if (stack_.empty() || trimmed(stack_.back()).empty()) return "Black";
    return dvips_colour_code(stack_.back());
}
