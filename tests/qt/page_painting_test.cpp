// The printer's page image holds the page as the window shows it: black
// wherever a pixel is not the window colour, white elsewhere.
#include <gtest/gtest.h>

#include "platform/qt/page_painting.h"

namespace {

TEST(PagePainting, OneBitImageIsInkWhereThePageIsNotPaper) {
    constexpr int kWidth = 61;  // rows of the image and of the surface differ
    constexpr int kHeight = 30;
    platform::Surface page;
    page.resize(kWidth, kHeight, platform::surface_pixel(GetSysColor(COLOR_WINDOW)));
    for (int k = 0; k < kHeight; ++k) page.set((k * 5) % kWidth, k, 0x00000000);
    page.set(kWidth - 1, 0, 0x00000000);

    const QImage image = platform::one_bit_image(page);
    ASSERT_EQ(image.format(), QImage::Format_Mono);
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    const std::uint32_t paper = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(image.pixel(x, y), page.at(x, y) == paper ? qRgb(255, 255, 255) : qRgb(0, 0, 0))
                << x << ", " << y;
}

}  // namespace
