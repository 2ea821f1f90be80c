// What a special gives the PostScript layer of its page, as dvips writes it:
// "ps:" and "ps::[begin]" code at the current point, "ps::" and
// "ps::[end]" code where the last left off, a literal `"` special inside
// @beginspecial and @setspecial, and the colour specials as the colour
// procedures of color.pro. A pure reading of the special's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class layer_special_kind {
    none,            // nothing for the layer: another kind of special
    code,            // PostScript for the page
    transform,       // a graphicx rotation or scaling: sent on, but drawn by the program itself
    colour,          // a colour special, sent on as dvips gives it
    literal_header,  // "!": once, before the first page
};

struct layer_special {
    layer_special_kind kind = layer_special_kind::none;
    bool at_current_point = false;  // moved to the current DVI position first
    std::string code;               // the PostScript sent, for code, transform, literal_header
};

// The special as the layer takes it (colour specials: kind only, see
// dvips_colour_stack).
layer_special read_layer_special(std::string_view text);

// dvips's colour stack in its own words: each colour special turned into
// the PostScript that sets the colour then in force.
class dvips_colour_stack {
public:
    // The code for the colour special `text` ("color push rgb 1 0 0",
    // "color pop", "color Red"); empty when it is no colour special.
    std::string apply(std::string_view text);
    // The code that sets the colour in force ("Black" with none pushed).
    std::string current() const;

private:
    std::vector<std::string> stack_;
};

// "rgb 1 0 0" as "1 0 0 TeXcolorrgb", a colour name as itself.
std::string dvips_colour_code(std::string_view colour);
