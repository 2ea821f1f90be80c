// Transformations in force while a page is drawn: the rotations and scalings
// of graphicx boxes, each about the point where its box begins, nested.
//
// Inside a transformation the DVI positions h, v keep their meaning along the
// box's own axes, and hh, vv follow them on a pixel grid of the box: the
// page's grid, or one as many times finer as the box is scaled (so that a
// font scaled by the box advances exactly as that font set on the page
// would). Pixels of that grid reach the page through a linear map about the
// box's anchor.
#pragma once

#include <string_view>

#include "core/state.h"
#include "dvi/specials/transform_specials.h"

// Boxes nested deeper than this are drawn as their enclosing box is.
constexpr int max_transform_depth = 16;

// A grid along one axis: pixel = pixel_origin + rounded((pos - dvi_origin) x scale).
struct pixel_axis {
    int32 dvi_origin = 0;
    int32 pixel_origin = 0;
    double scale = 0;  // pixels per DVI unit

    int32 pixel_of(int32 pos) const;
    int32 step_of(int32 d) const;  // a motion d in pixels, rounded
};

// No transformation in force: the page's own grid. Called as a page begins.
void begin_page_transforms();
bool transform_active();
// Acts on a transformation special met while a page is read; true when the
// special was one.
bool apply_transform_special(std::string_view text);
// Names the pixel grid in force: a position saved on another grid is snapped
// to this one when it is restored.
uint32 transform_grid_id();

const pixel_axis& grid_x();
const pixel_axis& grid_y();
// hh and vv again from h and v, on the grid in force.
void snap_to_grid();

// The uniform scale of the glyphs inside (the font is wanted at this many
// times its size), and the map from grid pixels to page pixels.
double glyph_scale();
struct pixel_map {
    double a[2][2];  // page delta = a x grid delta
    bool exact;      // a turn by a multiple of 90 degrees or a mirroring
};
const pixel_map& grid_to_page();
// The page position (hh, vv terms) of grid position (x, y).
void page_position(double x, double y, double* page_x, double* page_y);

// The transformation of a PostScript picture in force (its CTM, relative to
// the page's space, as Ghostscript answered it after a special): the text and
// rules that follow are drawn through it, on a grid as fine as it scales.
// `m` maps a step of page pixels (column, row) to where it lands; the DVI
// origin lands at (origin_page_x, origin_page_y), in hh and vv terms. The
// map is the whole one, the graphicx boxes open around it included (they
// are PostScript too); it ends with the innermost box, and an identity on
// the page ends it.
void set_picture_transform(const double m[2][2], double origin_page_x, double origin_page_y);

// Open: a pass over every special of the document. The warnings say once
// which specials are ignored: malformed ones and nesting too deep.
void begin_transform_census();
void note_transform_special(std::string_view text, int page);
void report_transform_census();
