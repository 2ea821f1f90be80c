// Grey ink and RGB images multiplied onto a window's surface: the
// smooth-text drawing and the figures.
#include <algorithm>
#include <cstddef>
#include <vector>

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

// The columns and rows of a width x height block at (x, y) that lie on the
// surface: [x0, x1) x [y0, y1), empty when x0 >= x1 or y0 >= y1.
struct Clip {
    int x0, y0, x1, y1;
    Clip(const platform::Surface& s, int x, int y, int width, int height)
        : x0(std::max(x, 0)),
          y0(std::max(y, 0)),
          x1(std::min(x + width, s.width)),
          y1(std::min(y + height, s.height)) {}
    // Nothing to draw (or a surface not to be trusted) leaves the surface in its form.
    bool empty(const platform::Surface& s) const { return x0 >= x1 || y0 >= y1 || !s.consistent(); }
};

constexpr std::size_t rgb_bytes = 3;

// A blend told to a recorder as what it leaves: the area's pixels, an
// opaque image (devices need no blend modes, and keep the page's pixels).
void record_area(platform::DrawingRecorder& recorder, const platform::Surface& surface,
                 const Clip& c) {
    const int width = c.x1 - c.x0;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(surface.width));
    std::vector<BYTE> rgb(static_cast<std::size_t>(width) * (c.y1 - c.y0) * rgb_bytes);
    BYTE* out = rgb.data();
    for (int y = c.y0; y < c.y1; ++y) {
        surface.convert_row(y, row.data());
        for (int x = c.x0; x < c.x1; ++x, out += rgb_bytes) {
            const std::uint32_t pixel = row[static_cast<std::size_t>(x)];
            out[0] = static_cast<BYTE>(pixel >> 16);
            out[1] = static_cast<BYTE>(pixel >> 8);
            out[2] = static_cast<BYTE>(pixel);
        }
    }
    recorder.image(c.x0, c.y0, width, c.y1 - c.y0, rgb.data());
}

}  // namespace

BOOL MultiplyInk(HDC dc, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                 const BYTE* ink) {
    DeviceContext* context = find_dc(dc);
    if (context == nullptr || context->surface == nullptr || ink == nullptr) return FALSE;
    platform::Surface& surface = *context->surface;
    const std::uint32_t* brush = find_brush_pixel(context->brush);
    const std::uint32_t colour = brush ? *brush : kBlack;
    const Clip c(surface, x, y, width, height);
    if (c.empty(surface)) return TRUE;
    for (int row = c.y0; row < c.y1; ++row) {
        const BYTE* in = ink + static_cast<std::size_t>(row - y) * width + (c.x0 - x);
        // Grey levels need the surface's 32-bit form.
        std::uint32_t* out = surface.pixel_row(row);
        for (int column = c.x0; column < c.x1; ++column, ++in) {
            if (*in == 0) continue;
            out[column] =
                *in == full && colour == kBlack ? kBlack : multiply(out[column], colour, *in);
        }
    }
    if (context->recorder) record_area(*context->recorder, surface, c);
    return TRUE;
}

BOOL MultiplyImage(HDC dc, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                   const BYTE* rgb) {
    DeviceContext* context = find_dc(dc);
    if (context == nullptr || context->surface == nullptr || rgb == nullptr) return FALSE;
    if (width <= 0 || height <= 0) return TRUE;
    platform::Surface& surface = *context->surface;
    const Clip c(surface, x, y, width, height);
    if (c.empty(surface)) return TRUE;
    const std::size_t row_bytes = static_cast<std::size_t>(width) * rgb_bytes;
    for (int row = c.y0; row < c.y1; ++row) {
        const BYTE* in = rgb + static_cast<std::size_t>(row - y) * row_bytes +
                         static_cast<std::size_t>(c.x0 - x) * rgb_bytes;
        // A figure's colours need the surface's 32-bit form.
        std::uint32_t* out = surface.pixel_row(row);
        for (int column = c.x0; column < c.x1; ++column, in += rgb_bytes) {
            const std::uint32_t image =
                std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
            if (image == kWhite) continue;
            const std::uint32_t pixel = out[column];
            // Most of a figure lies on white paper or is black: no arithmetic.
            if (pixel == kWhite || image == kBlack) {
                out[column] = image;
                continue;
            }
            out[column] = scale(pixel >> 16 & full, in[0]) << 16 |
                          scale(pixel >> 8 & full, in[1]) << 8 | scale(pixel & full, in[2]);
        }
    }
    if (context->recorder) record_area(*context->recorder, surface, c);
    return TRUE;
}
