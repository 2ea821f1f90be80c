// A figure's RGB raster put onto the page through a linear map: each page
// pixel takes the raster pixel under its centre (nearest neighbour of the
// inverse map). A map that only turns by multiples of 90 degrees or mirrors,
// from a corner on the pixel grid, moves every pixel exactly onto one.
#pragma once

#include <cstdint>
#include <vector>

#include "dvi/ghostscript.h"

struct raster_placement {
    double a[2][2];       // page delta = a x raster delta, in pixels
    double origin_x = 0;  // where the raster's top left corner lies on the page
    double origin_y = 0;
};

// A block of page pixels; right and bottom exclusive.
struct page_block {
    long long left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
};

// The page pixels that the placed raster's box touches.
page_block covered_block(int width, int height, const raster_placement& p);

struct placed_rgb {
    page_block block;
    std::vector<std::uint8_t> rgb;  // block's pixels, 3 bytes each, white off the raster
};

// The raster drawn into `block` (a part of its covered block).
placed_rgb place_raster(const rgb_raster& r, const raster_placement& p, const page_block& block);
