/*
 * Putting a raster on the page takes two steps: covered_block finds the page pixels its mapped box
 * can touch, and place_raster fills a block of them. The second walks the page pixels and looks
 * back into the raster, so an enlarging map leaves no holes. Neither keeps state between calls.
 */
#include "dvi/turned_rasters.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint8_t paper = 255;  // white: leaves the page as it is when multiplied
constexpr int bytes_per_pixel = 3;

}  // namespace

page_block covered_block(int width, int height, const raster_placement& p) {
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (double u : {0.0, double(width)})
        for (double w : {0.0, double(height)}) {
            const double x = p.origin_x + p.a[0][0] * u + p.a[0][1] * w;
            const double y = p.origin_y + p.a[1][0] * u + p.a[1][1] * w;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // Rounding outwards keeps pixels that are only partly covered: a box from 2.3 to 5.1 gives
    // left 2 and right 6, exclusive.
    return {std::llround(std::floor(left)), std::llround(std::floor(top)),
            std::llround(std::ceil(right)), std::llround(std::ceil(bottom))};
}

placed_rgb place_raster(const rgb_raster& r, const raster_placement& p, const page_block& block) {
    placed_rgb out;
    out.block = block;
    if (block.empty()) return out;
    const auto width = static_cast<std::size_t>(block.right - block.left);
    const auto height = static_cast<std::size_t>(block.bottom - block.top);
    out.rgb.assign(width * height * bytes_per_pixel, paper);
    const double det = p.a[0][0] * p.a[1][1] - p.a[0][1] * p.a[1][0];
    // A map that flattens the raster has no inverse, so the block stays wholly white.
    if (det == 0 || !std::isfinite(det)) return out;
    const double inv[2][2] = {{p.a[1][1] / det, -p.a[0][1] / det},
                              {-p.a[1][0] / det, p.a[0][0] / det}};
    for (std::size_t y = 0; y < height; ++y) {
        // The half leads to the pixel's centre: under the identity map from origin 0, page pixel 3
        // looks up 3.5, which floors to raster pixel 3.
        const double dy =
            static_cast<double>(block.top + static_cast<long long>(y)) + 0.5 - p.origin_y;
        for (std::size_t x = 0; x < width; ++x) {
            const double dx =
                static_cast<double>(block.left + static_cast<long long>(x)) + 0.5 - p.origin_x;
            const double u = std::floor(inv[0][0] * dx + inv[0][1] * dy);
            const double w = std::floor(inv[1][0] * dx + inv[1][1] * dy);
            // Tested as doubles, before the casts: a negative coordinate has no valid unsigned
            // index.
            if (u < 0 || w < 0 || u >= r.width || w >= r.height) continue;
            const std::size_t from =
                (static_cast<std::size_t>(w) * static_cast<std::size_t>(r.width) +
                 static_cast<std::size_t>(u)) *
                bytes_per_pixel;
            std::copy_n(r.rgb.begin() + static_cast<long>(from), bytes_per_pixel,
                        out.rgb.begin() + static_cast<long>((y * width + x) * bytes_per_pixel));
        }
    }
    return out;
}
