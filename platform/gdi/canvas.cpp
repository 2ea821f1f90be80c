// Pixel access to what a device context draws on: a surface or a monochrome bitmap.
#include <algorithm>
#include <cstring>

#include "platform/gdi/objects.h"

namespace platform::gdi {

bool is_light(std::uint32_t pixel) {
    const unsigned sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return sum >= 3 * 128;
}

Canvas::Canvas(DeviceContext* dc) {
    if (!dc) return;
    if (dc->surface) {
        surface_ = dc->surface;
        // Trust only what the pixel buffer really holds.
        const bool consistent =
            surface_->width > 0 && surface_->height > 0 &&
            surface_->pixels.size() >= static_cast<std::size_t>(surface_->width) *
                                           static_cast<std::size_t>(surface_->height);
        if (consistent) {
            width_ = surface_->width;
            height_ = surface_->height;
        }
        return;
    }
    bitmap_ = find_bitmap(dc->bitmap);
    if (bitmap_) {
        width_ = bitmap_->width;
        height_ = bitmap_->height;
    }
}

std::uint32_t Canvas::get(int x, int y) const {
    if (surface_) return surface_->pixels[static_cast<std::size_t>(y) * width_ + x];
    const std::uint8_t byte = bitmap_->bits[static_cast<std::size_t>(y) * bitmap_->stride + x / 8];
    return (byte & (0x80 >> (x % 8))) ? kWhite : kBlack;
}

void Canvas::put(int x, int y, std::uint32_t pixel) {
    if (surface_) {
        surface_->pixels[static_cast<std::size_t>(y) * width_ + x] = pixel;
        return;
    }
    std::uint8_t& byte = bitmap_->bits[static_cast<std::size_t>(y) * bitmap_->stride + x / 8];
    const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
    byte = is_light(pixel) ? static_cast<std::uint8_t>(byte | mask)
                           : static_cast<std::uint8_t>(byte & ~mask);
}

void Canvas::fill(int x0, int x1, int y0, int y1, std::uint32_t pixel) {
    if (x0 >= x1 || y0 >= y1) return;
    if (!surface_) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, pixel);
        return;
    }
    const auto count = static_cast<std::size_t>(x1 - x0);
    std::uint32_t* row = surface_->pixels.data() + static_cast<std::size_t>(y0) * width_ + x0;
    std::fill_n(row, count, pixel);
    // A page erase fills the whole client: the first row, filled a pixel at a
    // time, is copied into the others, which the C library does many pixels at
    // a time. Narrow spans (outlines, thin rules) are not worth a call per row.
    constexpr std::size_t narrow = 16;
    const std::uint32_t* first = row;
    for (int y = y0 + 1; y < y1; ++y) {
        row += width_;
        if (count < narrow)
            std::fill_n(row, count, pixel);
        else
            std::memcpy(row, first, count * sizeof(std::uint32_t));
    }
}

}  // namespace platform::gdi
