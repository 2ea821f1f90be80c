// Grey ink and RGB images multiplied onto a surface: ink darkens what lies
// beneath it in the brush's colour, an image in its own colours; neither
// paints a box over the page, and both clip at the edges.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi.h"

namespace {

// Multiplies ink and images onto a page of 4 by 3 pixels and compares the result with exact pixel
// values. Single-pixel cases check the colour arithmetic, 3 by 3 blocks laid over the edges check
// the clipping, and handles that are not surface DCs must be refused. Each test builds its own
// Page, so no drawing carries over from one case to the next.
constexpr std::uint32_t kYellow = 0x00FFFF00;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// Owns the DC and the brush for one surface. The destructor takes the brush out of the DC before
// deleting it, and releases the DC while the surface it draws on still exists. A copy would
// release the same handles twice, so a Page must not be copied.
struct Page {
    platform::Surface surface;
    HDC dc = 0;
    HBRUSH brush = 0;
    HGDIOBJ old = 0;
    Page(std::uint32_t paper, COLORREF ink_colour) {
        surface.resize(4, 3, paper);
        dc = platform::create_surface_dc(&surface);
        brush = CreateSolidBrush(ink_colour);
        old = SelectObject(dc, brush);
    }
    ~Page() {
        SelectObject(dc, old);
        DeleteObject(brush);
        platform::release_surface_dc(dc);
    }
};

TEST(MultiplyInk, InkTimesWhatLiesBeneath) {
    struct Case {
        const char* name;
        std::uint32_t paper;
        COLORREF colour;
        BYTE ink;
        std::uint32_t expected;
    };
    // Ink scales each channel towards the brush's value. At ink 128, a channel the brush has at 0
    // keeps 127 of 255, so 0xFF becomes 0x7F; a channel the brush has at 255 is left alone, which
    // is why half red on white keeps red at 0xFF.
    const Case cases[] = {
        {"full black ink is black", kYellow, RGB(0, 0, 0), 255, 0x00000000},
        {"half black ink on yellow stays yellow, darker", kYellow, RGB(0, 0, 0), 128, 0x007F7F00},
        {"no ink leaves the paper", kYellow, RGB(0, 0, 0), 0, kYellow},
        {"full red ink on white", kWhite, RGB(255, 0, 0), 255, 0x00FF0000},
        {"half red ink on white is pink", kWhite, RGB(255, 0, 0), 128, 0x00FF7F7F},
        {"red ink on yellow keeps the red", kYellow, RGB(255, 0, 0), 255, 0x00FF0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(c.paper, c.colour);
        const BYTE ink[] = {c.ink};
        EXPECT_TRUE(MultiplyInk(page.dc, 1, 1, 1, 1, ink));
        EXPECT_EQ(page.surface.at(1, 1), c.expected);
        EXPECT_EQ(page.surface.at(0, 0), c.paper);
    }
}

// A glyph half off the surface keeps its rows and columns in step.
TEST(MultiplyInk, ClipsAtEveryEdge) {
    Page page(kWhite, RGB(0, 0, 0));
    const std::vector<BYTE> ink = {255, 0, 255,  //
                                   0, 255, 0,    //
                                   255, 255, 255};
    // The first row and column fall off, so the ink left is 255, 0 over 255, 255 and lands on the
    // top left corner. The second call keeps just its first byte, for the last pixel of the page.
    EXPECT_TRUE(MultiplyInk(page.dc, -1, -1, 3, 3, ink.data()));
    EXPECT_TRUE(MultiplyInk(page.dc, 3, 2, 3, 3, ink.data()));
    const std::vector<std::uint32_t> expected = {0, kWhite, kWhite, kWhite,  //
                                                 0, 0,      kWhite, kWhite,  //
                                                 kWhite, kWhite, kWhite, 0};
    EXPECT_EQ(page.surface.rgb(), expected);
}

TEST(MultiplyInk, OnlyOnSurfaces) {
    Page page(kWhite, RGB(0, 0, 0));
    const HDC memory = CreateCompatibleDC(page.dc);
    // Three bytes serve both calls: MultiplyInk reads one per pixel, MultiplyImage a red, green
    // and blue triple.
    const BYTE ink[] = {255, 255, 255};
    EXPECT_FALSE(MultiplyInk(memory, 0, 0, 1, 1, ink));
    EXPECT_FALSE(MultiplyInk(0, 0, 0, 1, 1, ink));
    EXPECT_FALSE(MultiplyImage(memory, 0, 0, 1, 1, ink));
    EXPECT_FALSE(MultiplyImage(0, 0, 0, 1, 1, ink));
    DeleteDC(memory);
}

TEST(MultiplyImage, ImageTimesWhatLiesBeneath) {
    struct Case {
        const char* name;
        std::uint32_t paper;
        BYTE r, g, b;
        std::uint32_t expected;
    };
    // Each channel is the product of paper and image over 255: 128 * 128 / 255 is 64, or 0x40.
    const Case cases[] = {
        {"white leaves the paper", kYellow, 255, 255, 255, kYellow},
        {"black is black", kYellow, 0, 0, 0, 0x00000000},
        {"a colour on white is itself", kWhite, 0x33, 0x66, 0xCC, 0x003366CC},
        {"blue on yellow loses the blue", kYellow, 0x33, 0x66, 0xCC, 0x00336600},
        {"an anti-aliased grey edge keeps black text black", 0x00000000, 200, 200, 200, 0},
        {"grey on grey darkens", 0x00808080, 128, 128, 128, 0x00404040},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(c.paper, RGB(0, 0, 0));
        const BYTE rgb[] = {c.r, c.g, c.b};
        EXPECT_TRUE(MultiplyImage(page.dc, 1, 1, 1, 1, rgb));
        EXPECT_EQ(page.surface.at(1, 1), c.expected);
        EXPECT_EQ(page.surface.at(0, 0), c.paper);
    }
}

// An image over two edges keeps its rows and columns in step: each pixel
// lands where it belongs, none wraps to the next row.
TEST(MultiplyImage, ClipsAtEveryEdge) {
    Page page(kWhite, RGB(0, 0, 0));
    std::vector<BYTE> image;
    // Nine different levels show which source pixel landed where; pixel 4 is 40 in each channel,
    // 0x00282828.
    for (int i = 0; i < 9; ++i)  // pixel i is grey level 10 * i
        image.insert(image.end(), 3, static_cast<BYTE>(10 * i));
    auto grey = [](int i) { return 0x010101u * static_cast<std::uint32_t>(10 * i); };
    EXPECT_TRUE(MultiplyImage(page.dc, -1, -1, 3, 3, image.data()));
    EXPECT_TRUE(MultiplyImage(page.dc, 3, 2, 3, 3, image.data()));
    // Covers columns -3 to -1, ending just short of the page; the call still reports success and
    // must darken nothing.
    EXPECT_TRUE(MultiplyImage(page.dc, -3, 0, 3, 3, image.data()));  // wholly off
    const std::vector<std::uint32_t> expected = {grey(4), grey(5), kWhite, kWhite,  //
                                                 grey(7), grey(8), kWhite, kWhite,  //
                                                 kWhite,  kWhite,  kWhite, grey(0)};
    EXPECT_EQ(page.surface.rgb(), expected);
}

}  // namespace
