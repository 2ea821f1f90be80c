// Glyphs and rules drawn through the transformation in force: each glyph
// raster resampled onto the page through the inverse of the map (exact for
// turns by multiples of 90 degrees and for mirrorings, whose pixel centres
// land on pixel centres), each rule filled where its turned rectangle covers
// pixel centres.
#pragma once

#include "core/state.h"

// Character c of current_font (a font with rasters) at grid position (hh,
// vv), drawn when `draw`; returns its advance in grid pixels. Inside a
// scaled box the glyph comes from the font at the scaled size.
int32 set_turned_char(uint8 c, bool draw);

// The rule of `width` x `height` grid pixels whose bottom left corner is the
// grid position (left, bottom).
void draw_turned_rule(int32 left, int32 bottom, int32 width, int32 height);
