// How closely a page agrees with another program's picture of it: each
// image's ink cut to its bounding box, the two laid on each other at the
// shift (within a few pixels of their corners) where they agree best, and the
// share of either's ink that the other has within one pixel.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace test_support {

struct InkImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> ink;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               ink[static_cast<std::size_t>(y) * width + x] != 0;
    }
    int count() const { return static_cast<int>(std::count(ink.begin(), ink.end(), 1)); }
};

inline bool dark_at(const platform::Surface& s, int x, int y) {
    return ((s.at(x, y) >> 8) & 0xFF) < 0x80;
}

// Ink: darker than mid grey (a one-bit page's black, a rendered figure's
// strokes), of the rows from `first_row` up to `end_row`, cut to its bounding box.
inline InkImage ink_of(const platform::Surface& s, int first_row = 0, int end_row = -1) {
    if (end_row < 0) end_row = s.height;
    int left = s.width, top = end_row, right = -1, bottom = -1;
    for (int y = first_row; y < end_row; ++y)
        for (int x = 0; x < s.width; ++x)
            if (dark_at(s, x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    InkImage image;
    if (right < left) return image;
    image.width = right - left + 1;
    image.height = bottom - top + 1;
    image.ink.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.ink[static_cast<std::size_t>(y) * image.width + x] = dark_at(s, left + x, top + y);
    return image;
}

// The page's bands of ink, each its own image, split where a row without ink
// runs across the page.
inline std::vector<InkImage> ink_bands(const platform::Surface& s) {
    std::vector<InkImage> bands;
    int first = -1;
    for (int y = 0; y <= s.height; ++y) {
        bool inked = false;
        for (int x = 0; y < s.height && x < s.width && !inked; ++x) inked = dark_at(s, x, y);
        if (inked && first < 0) first = y;
        if (!inked && first >= 0) {
            bands.push_back(ink_of(s, first, y));
            first = -1;
        }
    }
    return bands;
}

// The share of a's ink that b, shifted by (dx, dy), has within one pixel.
inline double share_near(const InkImage& a, const InkImage& b, int dx, int dy) {
    int inked = 0, near = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!a.at(x, y)) continue;
            ++inked;
            bool found = false;
            for (int ny = -1; ny <= 1 && !found; ++ny)
                for (int nx = -1; nx <= 1 && !found; ++nx) found = b.at(x + nx - dx, y + ny - dy);
            near += found;
        }
    return inked == 0 ? 0.0 : static_cast<double>(near) / inked;
}

// The lesser of the two shares, at the best shift of up to `reach` pixels.
inline double agreement(const InkImage& ours, const InkImage& theirs, int reach = 2) {
    double best = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            best = std::max(best, std::min(share_near(ours, theirs, dx, dy),
                                           share_near(theirs, ours, -dx, -dy)));
    return best;
}

}  // namespace test_support
