// Dark pages: lightness inverted, hue and saturation kept, checked against HSL
// computed in doubles; a surface keeps its form and a memory DC is refused.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/gdi.h"
#include "support/hsl.h"

namespace {

using test_support::hsl_of;
using test_support::Hsl;

TEST(Lightness, PaperAndInkSwapAndColoursKeepTheirHue) {
    struct Case {
        std::uint32_t light, dark;
    };
    const Case cases[] = {
        {0xFFFFFF, 0x000000}, {0x000000, 0xFFFFFF}, {0x808080, 0x7F7F7F},
        {0xFF0000, 0xFF0000},  // lightness one half: unchanged
        {0x000080, 0x7F7FFF},  // navy text turns light blue
        {0xCCFFCC, 0x003300},  // a pale green box turns dark green
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        EXPECT_EQ(platform::lightness_inverted(c.light), c.dark);
    }
    // Every 17th level of each channel: hue and saturation exact, lightness
    // 1 - L exactly, and twice is the colour again.
    for (std::uint32_t r = 0; r < 256; r += 17)
        for (std::uint32_t g = 0; g < 256; g += 17)
            for (std::uint32_t b = 0; b < 256; b += 17) {
                const std::uint32_t pixel = r << 16 | g << 8 | b;
                const std::uint32_t dark = platform::lightness_inverted(pixel);
                const Hsl before = hsl_of(pixel), after = hsl_of(dark);
                ASSERT_NEAR(after.h, before.h, 1e-9) << std::hex << pixel;
                ASSERT_NEAR(after.s, before.s, 1e-9) << std::hex << pixel;
                ASSERT_NEAR(after.l, 1 - before.l, 1e-9) << std::hex << pixel;
                ASSERT_EQ(platform::lightness_inverted(dark), pixel);
            }
}

TEST(Lightness, SurfacesKeepTheirFormAndMemoryDcsAreRefused) {
    platform::Surface compact, full;
    compact.resize(70, 3, 0xFFFFFF);
    compact.set(5, 1, 0x000000);
    full.resize(70, 3, 0xFFFFFF);
    full.set(5, 1, 0x000080);
    full.set(6, 1, 0xFF0000);
    ASSERT_EQ(full.form(), platform::Surface::Form::full_colour);
    for (platform::Surface* s : {&compact, &full}) {
        const HDC dc = platform::create_surface_dc(s);
        EXPECT_TRUE(InvertLightness(dc));
        DeleteDC(dc);
    }
    EXPECT_EQ(compact.form(), platform::Surface::Form::two_colours);
    EXPECT_EQ(compact.at(0, 0), 0x000000u);
    EXPECT_EQ(compact.at(5, 1), 0xFFFFFFu);
    EXPECT_EQ(full.at(69, 2), 0x000000u);
    EXPECT_EQ(full.at(5, 1), 0x7F7FFFu);
    EXPECT_EQ(full.at(6, 1), 0xFF0000u);

    const HDC memory = CreateCompatibleDC(0);
    EXPECT_FALSE(InvertLightness(memory));
    DeleteDC(memory);
}

}  // namespace
