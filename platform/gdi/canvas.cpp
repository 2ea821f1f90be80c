// Pixel access to what a device context draws on: a surface (in either of its
// forms) or a monochrome bitmap.
#include <algorithm>
#include <cstring>

#include "platform/gdi/objects.h"

namespace platform::gdi {

bool is_light(std::uint32_t pixel) {
    const unsigned sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return sum >= 3 * 128;
}

namespace {

// Columns x0..x1-1 of rows y0..y1-1 of a two-colour surface set to `bit`:
// partial bytes at the ends, whole bytes between.
void fill_bits(Surface& surface, int x0, int x1, int y0, int y1, int bit) {
    const int first = x0 >> 3;
    const int last = (x1 - 1) >> 3;
    const auto head = static_cast<std::uint8_t>(0xFFu >> (x0 & 7));
    const auto tail = static_cast<std::uint8_t>(0xFFu << (7 - ((x1 - 1) & 7)));
    const std::uint8_t value = bit ? 0xFF : 0x00;
    auto put_masked = [value](std::uint8_t& byte, std::uint8_t mask) {
        byte = static_cast<std::uint8_t>((byte & ~mask) | (value & mask));
    };
    const std::size_t stride = surface.bit_stride();
    std::uint8_t* row = surface.bit_row(y0);
    // Thin vertical lines (a page's outline, rules) lie in one byte of each row.
    if (first == last) {
        const auto mask = static_cast<std::uint8_t>(head & tail);
        for (int y = y0; y < y1; ++y, row += stride) put_masked(row[first], mask);
        return;
    }
    for (int y = y0; y < y1; ++y, row += stride) {
        put_masked(row[first], head);
        std::memset(row + first + 1, value, static_cast<std::size_t>(last - first - 1));
        put_masked(row[last], tail);
    }
}

}  // namespace

Canvas::Canvas(DeviceContext* dc) {
    if (!dc) return;
    if (dc->surface) {
        surface_ = dc->surface;
        recorder_ = dc->recorder;
        // Trust only what the pixel buffer really holds.
        if (surface_->width > 0 && surface_->height > 0 && surface_->consistent()) {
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
    if (surface_) return surface_->at(x, y);
    const std::uint8_t byte = bitmap_->bits[static_cast<std::size_t>(y) * bitmap_->stride + x / 8];
    return (byte & (0x80 >> (x % 8))) ? kWhite : kBlack;
}

void Canvas::put(int x, int y, std::uint32_t pixel) {
    if (surface_) {
        surface_->set(x, y, pixel);
        if (recorder_) recorder_->fill(x, y, x + 1, y + 1, pixel);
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
    if (recorder_) recorder_->fill(x0, y0, x1, y1, pixel);
    if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) {
        surface_->fill(pixel);
        return;
    }
    const int bit = surface_->bit_for(pixel);
    if (bit >= 0 && surface_->form() == Surface::Form::two_colours) {
        fill_bits(*surface_, x0, x1, y0, y1, bit);
        return;
    }
    const auto count = static_cast<std::size_t>(x1 - x0);
    std::uint32_t* row = surface_->pixel_row(y0, pixel) + x0;
    std::fill_n(row, count, pixel);
    // A wide area: the first row, filled a pixel at a time, is copied into the
    // others, which the C library does many pixels at a time. Narrow spans
    // (outlines, thin rules) are not worth a call per row.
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
