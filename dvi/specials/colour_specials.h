// Colours of the colour specials that dvips and xcolor write: the models rgb,
// cmyk, gray and hsb, the dvips named colours, and the colour stack.
#pragma once

#include <string_view>
#include <vector>

#include "core/state.h"

struct cmyk_value {
    double c, m, y, k;
};

// "<model> <values>" or a dvips colour name; false when the text is neither.
bool parse_colour(std::string_view text, COLORREF* colour);
bool find_named_colour(std::string_view name, cmyk_value* cmyk);

// The colour stack of dvips, kept to a bounded depth: pushes beyond it are
// counted (so that their pops match) but their colours are not kept.
class colour_stack {
public:
    static constexpr std::size_t max_depth = 256;

    bool empty() const { return entries_.empty(); }
    COLORREF top() const { return entries_.back(); }
    // False when the push went past max_depth.
    bool push(COLORREF colour);
    // False on an empty stack.
    bool pop();
    // A plain "color X" starts the stack afresh with X alone.
    void reset(COLORREF colour);
    bool operator==(const colour_stack&) const = default;

private:
    std::vector<COLORREF> entries_;
    std::size_t beyond_ = 0;
};

// What a page starts with: the stack left by the page before, and the page
// colour (none: the window colour).
struct page_colour_state {
    colour_stack stack;
    bool has_background = false;
    COLORREF background = 0;
};

enum class special_use { other, applied, malformed };

// Applies one special to `state`: "color push X", "color pop", "color X" and
// "background X". Anything that does not start with those keywords is other.
special_use apply_colour_special(std::string_view special, page_colour_state& state);
