// Page rows as one-bit images of the paper, straight from the compact form's
// bit rows where it has them.
#include <algorithm>
#include <cstring>

#include "platform/gdi.h"

namespace platform {

namespace {

constexpr std::uint32_t rgb_mask = 0x00FFFFFFu;
constexpr std::uint8_t all_bits = 0xFF;

}  // namespace

// The source is settled here from the page's form and two colours at this moment; row() and
// rows_in_place() do not compare the colours again.
PaperMask::PaperMask(const Surface& page, std::uint32_t paper)
    : page_(page),
      paper_(paper & rgb_mask),
      row_bytes_((static_cast<std::size_t>(std::max(page.width, 0)) + 7) / 8),
      source_(Source::pixels) {
    if (page.form() == Surface::Form::full_colour) {
        // Room for one row, which row() converts into before comparing pixels.
        pixels_.resize(static_cast<std::size_t>(page.width));
        return;
    }
    const bool one_is_paper = page.colour(1) == paper_;
    const bool zero_is_paper = page.colour(0) == paper_;
    // Equal answers mean the bits tell nothing apart: both colours are paper, or neither is.
    if (one_is_paper == zero_is_paper)
        source_ = one_is_paper ? Source::all_paper : Source::all_ink;
    else
        source_ = one_is_paper ? Source::bits : Source::inverted_bits;
}

// Null tells the caller to use row() instead. Rows must follow each other without padding: with
// the surface's 8-byte alignment, width 640 fits (80 bytes), but 648 needs 81 in a stride of 88.
const std::uint8_t* PaperMask::rows_in_place() const {
    const bool whole_bytes = page_.width % 8 == 0;
    if (source_ != Source::bits || !whole_bytes || page_.bit_stride() != row_bytes_ ||
        page_.height <= 0)
        return nullptr;
    return page_.bit_row(0);
}

// Writes row_bytes_ bytes with 1 for paper, leftmost pixel in the top bit. Bits past the last
// pixel come out as 1: at width 10, the second byte has its low six set.
void PaperMask::row(int y, std::uint8_t* out) {
    if (row_bytes_ == 0) return;
    const std::uint8_t* bits = source_ == Source::pixels ? nullptr : page_.bit_row(y);
    switch (source_) {
        case Source::bits:
            std::memcpy(out, bits, row_bytes_);
            break;
        case Source::inverted_bits:
            for (std::size_t k = 0; k < row_bytes_; ++k)
                out[k] = static_cast<std::uint8_t>(~bits[k]);
            break;
        case Source::all_paper:
        case Source::all_ink:
            std::memset(out, source_ == Source::all_paper ? all_bits : 0, row_bytes_);
            break;
        case Source::pixels:
            page_.convert_row(y, pixels_.data());
            // Starts as all paper, and the loop clears the bit of each pixel that differs.
            std::memset(out, all_bits, row_bytes_);
            for (int x = 0; x < page_.width; ++x) {
                if ((pixels_[static_cast<std::size_t>(x)] & rgb_mask) != paper_)
                    out[x >> 3] &= static_cast<std::uint8_t>(~(0x80u >> (x & 7)));
            }
            // The spare bits are still set from the memset, so the step below is not needed.
            return;
    }
    // The bits past the last pixel, whatever the surface keeps there.
    if (const int spare = static_cast<int>(row_bytes_ * 8) - page_.width; spare > 0)
        out[row_bytes_ - 1] |= static_cast<std::uint8_t>((1u << spare) - 1);
}

}  // namespace platform
