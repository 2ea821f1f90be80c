// Dark pages: the lightness of a surface's pixels inverted, hue kept.
#include <algorithm>

#include "platform/gdi/objects.h"

namespace platform {

namespace {

constexpr std::uint32_t channel_max = 255;

std::uint32_t channel(std::uint32_t pixel, int shift) {
    return (pixel >> shift) & channel_max;
}

}  // namespace

std::uint32_t lightness_inverted(std::uint32_t pixel) {
    const std::uint32_t r = channel(pixel, 16), g = channel(pixel, 8), b = channel(pixel, 0);
    const std::uint32_t high = std::max({r, g, b});
    const std::uint32_t low = std::min({r, g, b});
    // Each channel moves by 255 - high - low: the largest becomes 255 - low and
    // the smallest 255 - high, so no channel leaves 0..255.
    const auto shifted = [&](std::uint32_t c) { return c + channel_max - high - low; };
    return shifted(r) << 16 | shifted(g) << 8 | shifted(b);
}

void Surface::invert_lightness() {
    if (form_ == Form::two_colours) {
        for (std::uint32_t& colour : colours_)
            if (colour != unused_colour) colour = lightness_inverted(colour);
        return;
    }
    for (std::uint32_t& pixel : pixels_) pixel = lightness_inverted(pixel);
    for (std::uint32_t& colour : colours_)
        if (colour != unused_colour) colour = lightness_inverted(colour);
}

}  // namespace platform

BOOL InvertLightness(HDC dc) {
    platform::gdi::DeviceContext* context = platform::gdi::find_dc(dc);
    if (context == nullptr || context->surface == nullptr || !context->surface->consistent())
        return FALSE;
    context->surface->invert_lightness();
    return TRUE;
}
