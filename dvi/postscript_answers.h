// The transformations that the probes of a page's layer program wrote (see
// postscript_program.h), read from Ghostscript's messages. Whatever else is
// there (the document's own output, error reports, lines cut short) is
// passed over; a number that is not a sound one spoils only its line.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

// A PostScript matrix [a b c d tx ty]: x' = a x + c y + tx, y' = b x + d y + ty.
struct ps_matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

struct layer_answers {
    bool has_base = false;
    ps_matrix base;  // after bop: the page's own space
    // After each special, by its number, relative to the page's space: what
    // maps a point of the page's space to where it is drawn.
    std::map<std::uint32_t, ps_matrix> after;
};

// At most `most_specials` specials (the page's count) are taken.
layer_answers read_layer_answers(std::string_view messages, std::uint32_t most_specials);

ps_matrix multiplied(const ps_matrix& first, const ps_matrix& then);
bool inverted(const ps_matrix& m, ps_matrix* inverse);
