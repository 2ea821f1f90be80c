// Grey-level glyphs for smooth text: each glyph taken from the same font at
// k times the resolution, every k x k block of its pixels one grey pixel.
// Kept per font and Size for the rest of the run.
#pragma once

#include <vector>

#include "core/smoothing.h"
#include "core/state.h"

struct shrunk_glyph {
    int16 width = 0;  // grey pixels; 0 for a character without pixels
    int16 height = 0;
    int16 x_offset = 0;  // the reference pixel, from the top left, as in a PK raster
    int16 y_offset = 0;
    std::vector<uint8> ink;  // width x height, top row first: 0 none .. 255 full
    bool one_bit = false;    // too large at the higher resolution: drawn one bit per pixel
};

constexpr double smooth_gamma = 1.8;

// Ink of a grey pixel of which n of the k x k pixels are black: coverage
// through the gamma table, so partly covered pixels come out darker than their
// share (thin stems stay visible).
uint8 coverage_ink(int n, int16 k);

// Shrinks a raster of `height` rows of big-endian 32-bit words (the layout of
// a glyph's raster block) by k. The grey grid is fixed to the reference pixel:
// its column starts a block and its row ends one, so baselines stay straight
// and every glyph moves by the same rounding.
shrunk_glyph shrink_raster(const uint8* rows, int width, int height, int x_offset, int y_offset,
                           int16 k);

// Character c of current_font shrunk by k; the font's file is read on the
// first call for the font, the glyph decoded and shrunk on its own first
// call. Null when no font file near k times the font's
// resolution could be read (a warning has said so once), or when the glyph
// is too large there to be kept whole: the caller then draws the one-bit glyph.
const shrunk_glyph* find_shrunk_glyph(uint8 c, int16 k);

// Forgets every shrunk font.
void clear_shrunk_glyphs();
