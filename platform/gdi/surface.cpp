// The client surface's two forms: one bit per pixel over two colours, and
// 32-bit pixels once a third colour is drawn.
#include <algorithm>
#include <cstring>

#include "platform/gdi.h"

namespace platform {

namespace {

constexpr std::uint32_t rgb_mask = 0x00FFFFFFu;
constexpr std::uint32_t white = 0x00FFFFFFu;
constexpr std::size_t row_alignment = 8;  // bytes; rows start on 64-bit boundaries

// White is kept in 1 bits and anything else in 0 bits where the bit is free,
// so that a black-and-white row reads as a 1-bit grey image row.
int preferred_bit(std::uint32_t pixel) {
    return pixel == white ? 1 : 0;
}

bool bit_set(const std::uint8_t* row, int x) {
    return (row[x >> 3] & (0x80u >> (x & 7))) != 0;
}

}  // namespace

void Surface::resize(int w, int h, std::uint32_t fill_pixel) {
    const bool same_size = (w > 0 ? w : 0) == width && (h > 0 ? h : 0) == height;
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
    bit_stride_ = (row_bytes + row_alignment - 1) / row_alignment * row_alignment;
    // Every byte of the rows is written by the fill below: a surface of the
    // same size again (the next page) keeps its memory and is filled once.
    // Another size gives back what it no longer needs, so that a window
    // shrunk after being huge does not keep a huge surface.
    bits_.resize(2 * bit_margin + bit_stride_ * static_cast<std::size_t>(height));
    if (same_size) {
        pixels_.clear();
    } else {
        bits_.shrink_to_fit();
        std::vector<std::uint32_t>().swap(pixels_);
    }
    form_ = Form::two_colours;
    needs_full_colour_ = false;
    fill(fill_pixel);
}

// The first row a pixel at a time, then copies of it, which the C library
// makes many pixels at a time.
void Surface::fill_pixels(std::uint32_t pixel) {
    if (pixels_.empty()) return;
    const auto row_pixels = static_cast<std::size_t>(width);
    std::fill_n(pixels_.begin(), row_pixels, pixel);
    for (std::size_t start = row_pixels; start < pixels_.size(); start += row_pixels)
        std::memcpy(pixels_.data() + start, pixels_.data(), row_pixels * sizeof pixel);
}

void Surface::fill(std::uint32_t pixel) {
    pixel &= rgb_mask;
    colours_[0] = colours_[1] = unused_colour;
    const int bit = preferred_bit(pixel);
    colours_[bit] = pixel;
    if (form_ == Form::full_colour && needs_full_colour_) {
        // Most likely the same page again: it stays in 32 bits.
        needs_full_colour_ = false;
        fill_pixels(pixel);
        return;
    }
    form_ = Form::two_colours;
    needs_full_colour_ = false;
    // The 32-bit buffer is kept for the next page that needs it: a coloured
    // page repainted would otherwise allocate and fault it in at every paint.
    if (bits_.size() > 2 * bit_margin)
        std::memset(bits_.data() + bit_margin, bit ? 0xFF : 0, bits_.size() - 2 * bit_margin);
}

bool Surface::consistent() const {
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (form_ == Form::full_colour) return pixels_.size() == count;
    return bit_stride_ >= (static_cast<std::size_t>(width) + 7) / 8 &&
           bits_.size() == 2 * bit_margin + bit_stride_ * static_cast<std::size_t>(height);
}

std::uint32_t Surface::at(int x, int y) const {
    if (form_ == Form::full_colour) return pixels_[static_cast<std::size_t>(y) * width + x];
    return colours_[bit_set(bit_row(y), x) ? 1 : 0];
}

int Surface::bit_for(std::uint32_t pixel) {
    pixel &= rgb_mask;
    const int preferred = preferred_bit(pixel);
    for (const int bit : {preferred, 1 - preferred}) {
        if (colours_[bit] == pixel) return bit;
    }
    for (const int bit : {preferred, 1 - preferred}) {
        if (colours_[bit] == unused_colour) {
            colours_[bit] = pixel;
            return bit;
        }
    }
    needs_full_colour_ = true;
    return -1;
}

void Surface::set(int x, int y, std::uint32_t pixel) {
    const int bit = bit_for(pixel);
    if (form_ == Form::two_colours) {
        if (bit >= 0) {
            std::uint8_t& byte = bit_row(y)[x >> 3];
            const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
            byte = bit ? static_cast<std::uint8_t>(byte | mask)
                       : static_cast<std::uint8_t>(byte & ~mask);
            return;
        }
        make_full_colour();
    }
    pixels_[static_cast<std::size_t>(y) * width + x] = pixel & rgb_mask;
}

std::uint32_t* Surface::pixel_row(int y, std::uint32_t pixel) {
    bit_for(pixel);
    if (form_ == Form::two_colours) make_full_colour();
    return pixels_.data() + static_cast<std::size_t>(y) * width;
}

std::uint32_t* Surface::pixel_row(int y) {
    needs_full_colour_ = true;
    if (form_ == Form::two_colours) make_full_colour();
    return pixels_.data() + static_cast<std::size_t>(y) * width;
}

void Surface::make_full_colour() {
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Mostly right after an erase, when most rows are equal: a row equal to
    // the one above is copied, which the C library does many pixels at a time.
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(y) * width;
        if (y > 0 && std::memcmp(bit_row(y), bit_row(y - 1), row_bytes) == 0)
            std::memcpy(out, out - width, static_cast<std::size_t>(width) * sizeof *out);
        else
            convert_row(y, out);
    }
    form_ = Form::full_colour;
}

void Surface::convert_row(int y, std::uint32_t* out) const {
    if (form_ == Form::full_colour) {
        std::copy_n(pixels_.data() + static_cast<std::size_t>(y) * width, width, out);
        return;
    }
    // Paper fills most of a page: runs of 64 equal bits are filled at once,
    // which the compiler does many pixels at a time.
    const std::uint8_t* row = bit_row(y);
    const std::uint32_t colour[2] = {colours_[0], colours_[1]};
    constexpr int run = 64;
    constexpr std::uint64_t ones = ~std::uint64_t{0};
    int x = 0;
    for (; x + run <= width; x += run, out += run) {
        std::uint64_t word;
        std::memcpy(&word, row + x / 8, sizeof word);
        if (word == 0 || word == ones) {
            std::fill_n(out, run, colour[word & 1]);
            continue;
        }
        for (int k = 0; k < run; ++k) out[k] = colour[bit_set(row, x + k) ? 1 : 0];
    }
    for (; x < width; ++x) *out++ = colour[bit_set(row, x) ? 1 : 0];
}

std::vector<std::uint32_t> Surface::rgb() const {
    std::vector<std::uint32_t> all(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        convert_row(y, all.data() + static_cast<std::size_t>(y) * width);
    return all;
}

}  // namespace platform
