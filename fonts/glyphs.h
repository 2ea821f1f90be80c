// Decoding PK character packets into monochrome rasters on first use, and
// drawing them in the window-text colour.
#pragma once

#include "core/state.h"

void init_bit_masks();
void draw_glyph(uint8 c);
void load_glyph(uint8 c);
int16 decode_glyph(uint8 c);

// Decoder pieces, visible for tests.
int16 get_bit();
uint8 get_nybble();
int16 get_packed_number();
void clear_row();
void store_row(uint8 c, int16 row);

// Words per raster row of a character `width` pixels wide.
inline int16 raster_words_per_row(int width) {
    return static_cast<int16>((width + 31) / 32);
}
