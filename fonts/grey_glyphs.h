// Smooth text on the page: characters drawn from their shrunk glyphs.
#pragma once

#include "core/state.h"

// Draws character c of current_font at (glyph_x, glyph_y) in grey levels when
// text is smooth at this Size and the font has a shrunk glyph; false when the
// one-bit glyph is to be drawn instead.
bool draw_grey_glyph(uint8 c);
