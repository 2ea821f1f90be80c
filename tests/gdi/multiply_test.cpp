// Grey ink multiplied onto a surface: ink darkens what lies beneath it in the
// brush's colour, never paints a grey box over it, and clips at the edges.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi.h"

namespace {

constexpr std::uint32_t kYellow = 0x00FFFF00;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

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
    const BYTE ink[] = {255};
    EXPECT_FALSE(MultiplyInk(memory, 0, 0, 1, 1, ink));
    EXPECT_FALSE(MultiplyInk(0, 0, 0, 1, 1, ink));
    DeleteDC(memory);
}

}  // namespace
