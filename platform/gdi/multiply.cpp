// Grey ink multiplied onto a window's surface: the smooth-text drawing.
#include <algorithm>
#include <cstddef>

#include "platform/gdi/objects.h"

using namespace platform::gdi;

namespace {

constexpr std::uint32_t full = 255;

// a x b / 255, rounded, for a and b of 0..255.
inline std::uint32_t scale(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t p = a * b + 128;
    return (p + (p >> 8)) >> 8;
}

// The pixel times the colour mixed with white by `ink`: full ink gives
// pixel x colour, no ink the pixel.
inline std::uint32_t multiply(std::uint32_t pixel, std::uint32_t colour, std::uint32_t ink) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t c = (colour >> shift) & full;
        const std::uint32_t factor = full - scale(ink, full - c);
        out |= scale((pixel >> shift) & full, factor) << shift;
    }
    return out;
}

}  // namespace

BOOL MultiplyInk(HDC dc, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                 const BYTE* ink) {
    DeviceContext* context = find_dc(dc);
    if (context == nullptr || context->surface == nullptr || ink == nullptr) return FALSE;
    platform::Surface& surface = *context->surface;
    const std::uint32_t* brush = find_brush_pixel(context->brush);
    const std::uint32_t colour = brush ? *brush : kBlack;
    const int x0 = std::max<int>(x, 0);
    const int y0 = std::max<int>(y, 0);
    const int x1 = std::min<int>(x + width, surface.width);
    const int y1 = std::min<int>(y + height, surface.height);
    // Nothing to draw leaves the surface in its form.
    if (x0 >= x1 || y0 >= y1 || !surface.consistent()) return TRUE;
    for (int row = y0; row < y1; ++row) {
        const BYTE* in = ink + static_cast<std::size_t>(row - y) * width + (x0 - x);
        // Grey levels need the surface's 32-bit form.
        std::uint32_t* out = surface.pixel_row(row);
        for (int column = x0; column < x1; ++column, ++in) {
            if (*in == 0) continue;
            out[column] =
                *in == full && colour == kBlack ? kBlack : multiply(out[column], colour, *in);
        }
    }
    return TRUE;
}
