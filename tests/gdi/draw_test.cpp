// Rectangles, lines and pixels on a surface, and handles that draw nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi.h"

namespace {

// Draws with the GDI calls on a 40 by 30 surface and compares the pixels, read back as rows of
// letters, with small pictures or with a rule worked out for each pixel. The fixture selects a red
// pen and a blue brush into the surface's DC, so outline and fill can be told apart. Its teardown
// compares the count of live objects with the one taken before setup made anything, so a handle
// leaked by a fixture test fails that test.
constexpr std::uint32_t kPaper = 0x00ABCDEF;
constexpr COLORREF kRedPen = RGB(255, 0, 0);
constexpr COLORREF kBlueBrush = RGB(0, 0, 255);

class DrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        baseline_ = platform::live_gdi_objects();
        surface_.resize(40, 30, kPaper);
        dc_ = platform::create_surface_dc(&surface_);
        pen_ = CreatePen(PS_SOLID, 0, kRedPen);
        brush_ = CreateSolidBrush(kBlueBrush);
        old_pen_ = SelectObject(dc_, pen_);
        old_brush_ = SelectObject(dc_, brush_);
    }
    void TearDown() override {
        // The old pen and brush go back first, so the DC no longer holds the two objects when they
        // are deleted; the count comes last, after the DC is released.
        SelectObject(dc_, old_pen_);
        SelectObject(dc_, old_brush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
        platform::release_surface_dc(dc_);
        EXPECT_EQ(platform::live_gdi_objects(), baseline_);
    }

    // The surface as text: '.' paper, 'p' pen, 'b' brush.
    std::vector<std::string> picture(int width, int height) const {
        std::vector<std::string> rows;
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                const std::uint32_t pixel = surface_.at(x, y);
                // Colours are compared in the surface's form, where red is the high byte: the pen
                // is 0x000000FF as a COLORREF and 0x00FF0000 as a pixel. Any other colour becomes
                // '?', which no expected picture contains.
                row += pixel == kPaper                                ? '.'
                       : pixel == platform::surface_pixel(kRedPen)    ? 'p'
                       : pixel == platform::surface_pixel(kBlueBrush) ? 'b'
                                                                      : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    std::size_t baseline_ = 0;
    platform::Surface surface_;
    HDC dc_ = 0;
    HPEN pen_ = 0;
    HBRUSH brush_ = 0;
    HGDIOBJ old_pen_ = 0;
    HGDIOBJ old_brush_ = 0;
};

TEST_F(DrawTest, RectangleCoversLeftToRightMinusOne) {
    Rectangle(dc_, 1, 1, 6, 5);
    const std::vector<std::string> expected = {
        "........",  //
        ".ppppp..",  //
        ".pbbbp..",  //
        ".pbbbp..",  //
        ".ppppp..",  //
        "........",
    };
    EXPECT_EQ(picture(8, 6), expected);
}

TEST_F(DrawTest, RectangleClipsAtEveryEdge) {
    struct Case {
        std::int16_t left, top, right, bottom;
    };
    const Case cases[] = {
        {-32768, -32768, 32767, 32767},  // all of it, outline far outside
        {-5, 2, 10, 8},                  // past the left edge
        {30, -7, 45, 4},                 // past the top and right edges
        {3, 25, 9, 32767},               // past the bottom edge
        {12, 9, 4, 2},                   // corners given the other way round
        {7, 7, 7, 20},                   // no width: nothing
        {-100, -100, -90, -90},          // wholly outside
        {32000, 5, -32000, 6},           // one row, wrapped-looking extremes
    };
    for (const Case& c : cases) {
        surface_.resize(40, 30, kPaper);
        Rectangle(dc_, c.left, c.top, c.right, c.bottom);
        // Sorting the corners makes the reversed case {12, 9, 4, 2} cover columns 4 to 11 and rows
        // 2 to 8.
        const int l = std::min<int>(c.left, c.right), r = std::max<int>(c.left, c.right);
        const int t = std::min<int>(c.top, c.bottom), b = std::max<int>(c.top, c.bottom);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                char want = '.';
                if (x >= l && x < r && y >= t && y < b) {
                    // The edges are those of the unclipped rectangle, so clipping must not draw an
                    // outline along the surface's border: for {-5, 2, 10, 8} the left outline is
                    // at -5, and column 0 is brush in rows 3 to 6.
                    const bool edge = x == l || x == r - 1 || y == t || y == b - 1;
                    want = edge ? 'p' : 'b';
                }
                ASSERT_EQ(picture(40, 30)[y][x], want)
                    << "rect " << c.left << "," << c.top << "," << c.right << "," << c.bottom
                    << " at " << x << "," << y;
            }
        }
        ASSERT_EQ(surface_.rgb().size(), 40u * 30u);
    }
}

TEST_F(DrawTest, LineToStopsBeforeItsEndPoint) {
    struct Case {
        std::int16_t x0, y0, x1, y1;
        std::vector<std::string> expected;
    };
    // The start is painted and the end is not, in either direction: from 5 to 1 on row 2 the pen
    // covers columns 5 down to 2. Equal points therefore paint nothing.
    const std::vector<Case> cases = {
        {1, 1, 5, 1, {"......", ".pppp.", "......", "......"}},
        {5, 2, 1, 2, {"......", "......", "..pppp", "......"}},
        {2, 0, 2, 3, {"..p...", "..p...", "..p...", "......"}},
        {0, 0, 3, 3, {"p.....", ".p....", "..p...", "......"}},
        {3, 3, 3, 3, {"......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        surface_.resize(40, 30, kPaper);
        MoveTo(dc_, c.x0, c.y0);
        LineTo(dc_, c.x1, c.y1);
        EXPECT_EQ(picture(6, 4), c.expected)
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST_F(DrawTest, LinesContinueFromTheCurrentPointAndClip) {
    MoveTo(dc_, -32768, 2);
    LineTo(dc_, 32767, 2);  // the whole row, both ends far outside
    // Lies wholly to the right of the surface, yet must still move the current point to (32767,
    // -32768). MoveTo returns that point next, x in the low word and y in the high word, where
    // -32768 reads as 0x8000.
    LineTo(dc_, 32767, -32768);
    const DWORD previous = MoveTo(dc_, 0, 0);
    EXPECT_EQ(LOWORD(previous), 32767);
    EXPECT_EQ(HIWORD(previous), 0x8000);
    for (int x = 0; x < 40; ++x) ASSERT_EQ(picture(40, 30)[2][x], 'p') << x;
    // A long slanted line through the surface from far outside.
    MoveTo(dc_, -30000, -30000);
    // The line runs 60000 each way, more than a signed 16-bit number holds, and must still meet
    // the diagonal exactly.
    LineTo(dc_, 30000, 30000);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(picture(40, 30)[i][i], 'p') << i;
    EXPECT_EQ(picture(40, 30)[5][30], '.');
}

TEST_F(DrawTest, SetPixelSetsOnePixelAndIgnoresOutside) {
    const COLORREF green = RGB(0, 255, 0);
    EXPECT_EQ(SetPixel(dc_, 0, 0, green), green);
    EXPECT_EQ(SetPixel(dc_, 39, 29, green), green);
    EXPECT_EQ(surface_.at(0, 0), 0x0000FF00u);
    EXPECT_EQ(surface_.at(39, 29), 0x0000FF00u);
    EXPECT_EQ(surface_.at(1, 0), kPaper);
    const std::int16_t outside[][2] = {{-1, 0}, {0, -1}, {40, 0}, {0, 30}, {-32768, 32767}};
    for (const auto& p : outside) EXPECT_EQ(SetPixel(dc_, p[0], p[1], green), 0xFFFFFFFFu);
    int changed = 0;
    // Adds one for each pixel that is no longer paper. A total of 2 accounts for the two corners,
    // so none of the outside points landed on another pixel.
    for (std::uint32_t pixel : surface_.rgb()) changed += pixel != kPaper;
    EXPECT_EQ(changed, 2);
}

TEST_F(DrawTest, BadOrDeletedHandlesDrawNothing) {
    HBRUSH gone = CreateSolidBrush(RGB(1, 2, 3));
    DeleteObject(gone);
    // A deleted brush cannot be selected: the call returns 0 instead of the object it would have
    // replaced.
    EXPECT_EQ(SelectObject(dc_, gone), 0);
    EXPECT_EQ(SelectObject(0, brush_), 0);
    EXPECT_EQ(Rectangle(0, 0, 0, 10, 10), 0);
    EXPECT_EQ(LineTo(0xFFFF, 10, 10), 0);
    EXPECT_EQ(SetPixel(pen_, 1, 1, 0), 0xFFFFFFFFu);  // a pen is no DC
    EXPECT_EQ(DeleteObject(gone), 0);
    EXPECT_EQ(picture(40, 30), std::vector<std::string>(30, std::string(40, '.')));
}

TEST(GdiObjectsTest, SelectionAndSystemColours) {
    const std::size_t baseline = platform::live_gdi_objects();
    HDC memory = CreateCompatibleDC(0);
    HBRUSH first = CreateSolidBrush(RGB(1, 1, 1));
    HBRUSH second = CreateSolidBrush(RGB(2, 2, 2));
    HBITMAP bitmap = CreateBitmap(32, 32, 1, 1, nullptr);
    // The DC, two brushes and the bitmap make four; the DC's default objects add nothing to the
    // count.
    EXPECT_EQ(platform::live_gdi_objects(), baseline + 4);
    const HGDIOBJ stock = SelectObject(memory, first);
    EXPECT_NE(stock, 0);
    // Each selection returns the object it displaces, so the chain runs stock, first, second, and
    // ends with the stock brush back in the DC.
    EXPECT_EQ(SelectObject(memory, second), first);
    EXPECT_EQ(SelectObject(memory, stock), second);
    const HGDIOBJ stock_bitmap = SelectObject(memory, bitmap);
    EXPECT_NE(stock_bitmap, 0);
    EXPECT_EQ(SelectObject(memory, stock_bitmap), bitmap);
    EXPECT_EQ(CreateBitmap(8, 8, 1, 4, nullptr), 0);  // monochrome only
    EXPECT_EQ(CreateBitmap(0, 8, 1, 1, nullptr), 0);
    for (HGDIOBJ object : {first, second, bitmap}) EXPECT_NE(DeleteObject(object), 0);
    EXPECT_NE(DeleteDC(memory), 0);
    EXPECT_EQ(DeleteDC(memory), 0);
    EXPECT_EQ(platform::live_gdi_objects(), baseline);

    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    // This setting belongs to no DC or fixture, so white is put back below for tests that run
    // later.
    platform::set_sys_color(COLOR_WINDOW, RGB(10, 20, 30));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(10, 20, 30));
    EXPECT_EQ(platform::surface_pixel(RGB(10, 20, 30)), 0x000A141Eu);
    platform::set_sys_color(COLOR_WINDOW, RGB(255, 255, 255));
}

}  // namespace
