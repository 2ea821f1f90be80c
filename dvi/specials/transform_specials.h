// The PostScript specials that graphicx writes for dvips around a rotated,
// scaled, resized or reflected box: recognised as whole token sequences, so
// that no other PostScript is mistaken for them.
//
//   gsave currentpoint currentpoint translate A neg rotate neg exch neg exch translate
//   currentpoint grestore moveto
//   currentpoint currentpoint translate X Y scale neg exch neg exch translate
//   currentpoint currentpoint translate 1 X div 1 Y div scale neg exch neg exch translate
//
// each after "ps:". Every one of them turns or scales about the current point.
#pragma once

#include <cstddef>

enum class transform_kind {
    none,            // no PostScript at all: some other special
    rotate,          // a gsave, then a turn by `angle` degrees counterclockwise
    restore,         // the grestore that ends a rotation
    scale,           // a scaling by `x`, `y` (a reflection when one is negative)
    unscale,         // the inverse scaling that ends a scaling by `x`, `y`
    malformed,       // one of the above with a number that is not a sound one
    raw_postscript,  // any other "ps:" or literal `"` PostScript
};

struct transform_special {
    transform_kind kind = transform_kind::none;
    double angle = 0;     // degrees, for rotate
    double x = 1, y = 1;  // factors, for scale and unscale
    // For malformed: the pattern it has (rotate, scale or unscale), so that
    // the begin and the end of a box still pair up.
    transform_kind form = transform_kind::none;
};

// Factors whose magnitude lies outside these are no sane scaling of a box.
constexpr double min_scale_factor = 1.0 / 1024;
constexpr double max_scale_factor = 1024;
// Angles beyond this many degrees are refused as absurd.
constexpr double max_rotation_degrees = 1e6;

transform_special parse_transform_special(const char* text, std::size_t length);
