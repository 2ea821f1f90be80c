// Hue, saturation and lightness of a 0x00RRGGBB pixel, computed in doubles by
// the textbook formulas, to check dark pages against.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace test_support {

struct Hsl {
    double h, s, l;  // degrees, 0..1, 0..1
};

inline Hsl hsl_of(std::uint32_t pixel) {
    const double r = ((pixel >> 16) & 255) / 255.0, g = ((pixel >> 8) & 255) / 255.0,
                 b = (pixel & 255) / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b}), c = high - low;
    const double l = (high + low) / 2;
    const double s = c == 0 ? 0 : c / (1 - std::abs(2 * l - 1));
    double h = 0;
    if (c != 0) {
        if (high == r)
            h = std::fmod((g - b) / c + 6, 6);
        else if (high == g)
            h = (b - r) / c + 2;
        else
            h = (r - g) / c + 4;
    }
    return {h * 60, s, l};
}

}  // namespace test_support
