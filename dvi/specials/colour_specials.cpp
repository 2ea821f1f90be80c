// Parsing colour specials and converting their models to screen colours.
#include "dvi/specials/colour_specials.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

// Must cover the largest value count in models, which is 4 for cmyk; colour_of_words indexes its
// array up to that count.
constexpr std::size_t max_values = 4;

// Splits at blanks (spaces, tabs, line ends).
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        // Runs of blanks count as one separator, so " push  Red" gives push and Red. The words are
        // views into text and live only as long as its bytes do.
        const std::size_t begin = text.find_first_not_of(" \t\r\n", at);
        if (begin == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t\r\n", begin);
        if (end == std::string_view::npos) end = text.size();
        words.push_back(text.substr(begin, end - begin));
        at = end;
    }
    return words;
}

// A number in 0..1; values outside are clamped, as PostScript does.
bool parse_unit(std::string_view word, double* value) {
    double parsed = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), parsed);
    // The whole word has to be a number: "0.5pt" stops short of its end and is refused, as are inf
    // and nan.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(parsed))
        return false;
    *value = std::clamp(parsed, 0.0, 1.0);
    return true;
}

// Rounds to the nearest step, so 0.5 gives 127.5 and then 128. The unit must already lie in 0..1,
// or the cast to BYTE would not hold the result.
BYTE channel(double unit) {
    return static_cast<BYTE>(std::lround(unit * 255.0));
}

COLORREF from_rgb(double r, double g, double b) {
    return RGB(channel(r), channel(g), channel(b));
}

// Black is added to each ink and the sum capped at 1 before it is taken from white. Mahogany (0,
// 0.85, 0.87, 0.35) gives red 0.65, or 166, and green and blue 0.
COLORREF from_cmyk(const cmyk_value& v) {
    return from_rgb(1.0 - std::min(1.0, v.c + v.k), 1.0 - std::min(1.0, v.m + v.k),
                    1.0 - std::min(1.0, v.y + v.k));
}

// Hue, saturation and brightness, each 0..1, with hue 1 the same as hue 0.
COLORREF from_hsb(double hue, double saturation, double brightness) {
    // Hue 0.5 gives sector 3 and f 0; at full saturation and brightness p is 0 and q is 1, so case
    // 3 returns (0, 1, 1), cyan. The fmod keeps index within 0..5.
    const double sector = std::fmod(hue * 6.0, 6.0);
    const int index = static_cast<int>(sector);
    const double f = sector - index;
    const double p = brightness * (1.0 - saturation);
    const double q = brightness * (1.0 - saturation * f);
    const double t = brightness * (1.0 - saturation * (1.0 - f));
    const double b = brightness;
    switch (index) {
        case 0:
            return from_rgb(b, t, p);
        case 1:
            return from_rgb(q, b, p);
        case 2:
            return from_rgb(p, b, t);
        case 3:
            return from_rgb(p, q, b);
        case 4:
            return from_rgb(t, p, b);
        default:
            return from_rgb(b, p, q);
    }
}

struct colour_model {
    std::string_view name;
    std::size_t values;
};
// A model added here needs its own branch in colour_of_words, or that would return true with the
// colour unset.
constexpr std::array<colour_model, 4> models{{{"rgb", 3}, {"cmyk", 4}, {"gray", 1}, {"hsb", 3}}};

bool colour_of_words(const std::vector<std::string_view>& words, COLORREF* colour) {
    if (words.empty()) return false;
    // A single word can only be a colour name, so "gray" alone is looked up by name and not read
    // as a model.
    if (words.size() == 1) {
        cmyk_value cmyk{};
        if (!find_named_colour(words[0], &cmyk)) return false;
        *colour = from_cmyk(cmyk);
        return true;
    }
    const auto model = std::find_if(models.begin(), models.end(),
                                    [&](const colour_model& m) { return m.name == words[0]; });
    // "rgb 1 0 0" is four words, the model plus three values; one too few or too many refuses the
    // whole text.
    if (model == models.end() || words.size() != model->values + 1) return false;
    std::array<double, max_values> v{};
    for (std::size_t i = 0; i < model->values; ++i)
        if (!parse_unit(words[i + 1], &v[i])) return false;
    if (model->name == "rgb") *colour = from_rgb(v[0], v[1], v[2]);
    if (model->name == "cmyk") *colour = from_cmyk({v[0], v[1], v[2], v[3]});
    if (model->name == "gray") *colour = from_rgb(v[0], v[0], v[0]);
    if (model->name == "hsb") *colour = from_hsb(v[0], v[1], v[2]);
    return true;
}

// The rest of `text` after `keyword` when the keyword stands alone there.
bool after_keyword(std::string_view text, std::string_view keyword, std::string_view* rest) {
    if (text.substr(0, keyword.size()) != keyword) return false;
    text.remove_prefix(keyword.size());
    // Refuses longer words such as "colors"; a bare "color" passes with an empty rest, which
    // apply_colour_words then reports as malformed.
    if (!text.empty() && text.front() != ' ' && text.front() != '\t') return false;
    *rest = text;
    return true;
}

special_use apply_colour_words(std::vector<std::string_view> words, page_colour_state& state) {
    COLORREF colour = 0;
    if (!words.empty() && words[0] == "pop")
        return words.size() == 1 && state.stack.pop() ? special_use::applied
                                                      : special_use::malformed;
    if (!words.empty() && words[0] == "push") {
        words.erase(words.begin());
        if (!colour_of_words(words, &colour)) return special_use::malformed;
        // A push beyond the depth is reported as malformed, yet the stack has counted it for its
        // pop.
        return state.stack.push(colour) ? special_use::applied : special_use::malformed;
    }
    if (!colour_of_words(words, &colour)) return special_use::malformed;
    state.stack.reset(colour);
    return special_use::applied;
}

}  // namespace

bool parse_colour(std::string_view text, COLORREF* colour) {
    return colour_of_words(words_of(text), colour);
}

bool colour_stack::push(COLORREF colour) {
    if (entries_.size() < max_depth) {
        entries_.push_back(colour);
        return true;
    }
    ++beyond_;
    return false;
}

bool colour_stack::pop() {
    // Pushes that were only counted came last, so their pops come first: with 256 colours kept and
    // beyond_ at 1, one pop lowers beyond_ and leaves all 256 in place.
    if (beyond_ > 0) {
        --beyond_;
        return true;
    }
    if (entries_.empty()) return false;
    entries_.pop_back();
    return true;
}

void colour_stack::reset(COLORREF colour) {
    entries_.assign(1, colour);
    // A count left from before would swallow later pops.
    beyond_ = 0;
}

special_use apply_colour_special(std::string_view special, page_colour_state& state) {
    const std::size_t start = special.find_first_not_of(" \t");
    if (start == std::string_view::npos) return special_use::other;
    special.remove_prefix(start);
    std::string_view rest;
    if (after_keyword(special, "color", &rest)) return apply_colour_words(words_of(rest), state);
    if (after_keyword(special, "background", &rest)) {
        COLORREF colour = 0;
        // The state is written only after the colour has parsed, so a malformed background keeps
        // the earlier one.
        if (!parse_colour(rest, &colour)) return special_use::malformed;
        state.has_background = true;
        state.background = colour;
        return special_use::applied;
    }
    return special_use::other;
}
