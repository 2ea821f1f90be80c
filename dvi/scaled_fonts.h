// Fonts at the size a scaled box sets them: the same font defined at that
// size through the ordinary font definition, so that its PK file at that
// resolution (or one made by the TeX installation) is used, exactly as for a
// font the document itself scales.
#pragma once

#include "core/state.h"

struct scaled_font {
    HGLOBAL font = 0;         // whose rasters to draw
    double raster_scale = 1;  // and how much to scale them: 1 for the font at that size
};

// The record of `font` at `factor` times its size, defined on first use (a
// record of its own, which no page selects). When no file of that size
// exists, the nearest size the font search found, or else the font itself,
// with its rasters to be scaled (a warning says so once per font and size).
scaled_font font_at_scale(HGLOBAL font, double factor);

// Forgets what the last page looked up: fonts may have gone since.
void begin_page_scaled_fonts();
