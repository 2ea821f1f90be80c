// The figure specials that dvips reads: `PSfile="name" llx= lly= urx= ury=
// rwi= rhi=` as graphicx writes them, and `psfile=name ...` of the epsf
// macros (with hscale= and vscale= in percent).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct figure_special {
    std::string file;
    double llx = 0, lly = 0, urx = 0, ury = 0;  // the bounding box, in big points
    double width_bp = 0, height_bp = 0;         // the size drawn on the page
    double angle = 0;   // degrees dvips turns the figure by (psfile=), not applied here
    bool clip = false;  // the flag clip: nothing of the figure beyond its box is drawn
};

// Whether the special is one of these at all (then parse_figure_special
// either reads it or it is malformed).
bool is_figure_special(const char* text, std::size_t length);
// Null when the special is malformed: no name, a number that is not one, an
// empty or absurd box.
std::optional<figure_special> parse_figure_special(const char* text, std::size_t length);
