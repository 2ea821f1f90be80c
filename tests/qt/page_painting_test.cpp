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

// The printer gets one bit per pixel while the page is black and white, in
// whichever form the surface keeps it, and the page's colours (or their
// grey) once it has others.
TEST(PagePainting, PrintedImageIsOneBitForBlackAndWhiteElseColour) {
    const std::uint32_t paper = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
    constexpr std::uint32_t black = 0x000000, red = 0xFF0000, grey = 0x808080;
    struct Case {
        const char* name;
        std::uint32_t ink;
        bool full_colour_form;  // a third colour drawn and painted over
        bool grey_asked;
        QImage::Format format;
    };
    const Case cases[] = {
        {"black", black, false, false, QImage::Format_Mono},
        {"black, kept in 32 bits", black, true, false, QImage::Format_Mono},
        {"red", red, false, false, QImage::Format_RGB32},
        {"grey", grey, true, false, QImage::Format_RGB32},
        {"red, in grey", red, false, true, QImage::Format_Grayscale8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Surface page;
        page.resize(20, 10, paper);
        if (c.full_colour_form) {
            page.set(0, 0, 0x00123456);  // a third colour: 32 bits a pixel
            page.set(0, 0, paper);
        }
        page.set(3, 4, c.ink);
        const QImage image = platform::printed_image(page, c.grey_asked);
        EXPECT_EQ(image.format(), c.format);
        ASSERT_EQ(image.size(), QSize(20, 10));
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        const QRgb ink = image.pixel(3, 4);
        if (c.format == QImage::Format_Grayscale8) {
            // Red as a middle grey.
            EXPECT_TRUE(qRed(ink) == qGreen(ink) && qGreen(ink) == qBlue(ink));
            EXPECT_GT(qRed(ink), 40);
            EXPECT_LT(qRed(ink), 200);
        } else {
            EXPECT_EQ(ink & 0xFFFFFFu, c.ink);
        }
    }
}

}  // namespace
