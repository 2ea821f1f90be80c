// Reading the link specials of hyperref's hypertex and dvips drivers.
#pragma once

#include <string>
#include <string_view>

enum class link_special_kind {
    none,
    link_start,     // html:<a href="...">: a link with its target
    target,         // html:<a name="...">: a named target here
    region_target,  // a pdfmark /DEST: the region just started is a named target
    element_end,    // html:</a>
    region_start,   // H.S: the ink of a link or target starts
    region_end,     // H.L, H.R, H.A: it ends
    annotation,     // a pdfmark /ANN: the region just ended is a link to the target
};

struct link_special {
    link_special_kind kind = link_special_kind::none;
    std::string value;      // the target's name or the URL
    bool internal = false;  // value names a target in this document
};

// Anything that is not a well-formed link special is kind none.
link_special parse_link_special(std::string_view text);
