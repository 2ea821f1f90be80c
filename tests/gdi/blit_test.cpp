// Glyph blits and surface copies: ink, clipping and bitmap sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace {

constexpr std::uint32_t kPaper = 0x00FFFFFF;

// A glyph raster as the font code builds it: rows of 32-bit words, the leftmost
// pixel in the top bit, stored big-endian.
struct Raster {
    int words_per_row = 1;
    int height = 0;
    std::vector<std::uint8_t> bytes;

    Raster(int words, int rows) : words_per_row(words), height(rows), bytes(words * rows * 4) {}
    int width() const { return words_per_row * 32; }
    void set(int x, int y) {
        bytes[static_cast<std::size_t>(y) * words_per_row * 4 + x / 8] |=
            static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    bool ink(int x, int y) const {
        if (x < 0 || y < 0 || x >= width() || y >= height) return false;
        return bytes[static_cast<std::size_t>(y) * words_per_row * 4 + x / 8] & (0x80 >> (x % 8));
    }
};

// A pattern that tells rows, columns and both bit orders apart.
Raster test_glyph(int words, int rows) {
    Raster raster(words, rows);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if ((x * 7 + y * 3) % 5 == 0 || x == y) raster.set(x, y);
        }
    }
    return raster;
}

class BlitTest : public ::testing::Test {
protected:
    void SetUp() override {
        baseline_ = platform::live_gdi_objects();
        surface_.resize(50, 40, kPaper);
        window_ = platform::create_surface_dc(&surface_);
        memory_ = CreateCompatibleDC(window_);
        glyph_bitmap_ = CreateBitmap(32, 32, 1, 1, nullptr);
        old_bitmap_ = SelectObject(memory_, glyph_bitmap_);
    }
    void TearDown() override {
        SelectObject(memory_, old_bitmap_);
        DeleteObject(glyph_bitmap_);
        DeleteDC(memory_);
        platform::release_surface_dc(window_);
        EXPECT_EQ(platform::live_gdi_objects(), baseline_);
    }

    void select_brush(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        HGDIOBJ old = SelectObject(window_, brush);
        if (brush_)
            DeleteObject(old);
        else
            stock_brush_ = old;
        brush_ = brush;
    }
    void drop_brush() {
        SelectObject(window_, stock_brush_);
        DeleteObject(brush_);
        brush_ = 0;
    }

    // Every surface pixel against: ink of `raster` placed at (x, y) from source
    // (sx, sy) in `ink`, everything else `paper`.
    void expect_glyph(const Raster& raster, int x, int y, int sx, int sy, int width, int height,
                      std::uint32_t ink) {
        for (int py = 0; py < surface_.height; ++py) {
            for (int px = 0; px < surface_.width; ++px) {
                const int gx = px - x, gy = py - y;
                const bool inside = gx >= 0 && gy >= 0 && gx < width && gy < height;
                const bool on = inside && raster.ink(sx + gx, sy + gy);
                ASSERT_EQ(surface_.at(px, py), on ? ink : kPaper)
                    << "glyph at " << x << "," << y << ", pixel " << px << "," << py;
            }
        }
    }

    std::size_t baseline_ = 0;
    platform::Surface surface_;
    HDC window_ = 0;
    HDC memory_ = 0;
    HBITMAP glyph_bitmap_ = 0;
    HGDIOBJ old_bitmap_ = 0;
    HBRUSH brush_ = 0;
    HGDIOBJ stock_brush_ = 0;
};

TEST_F(BlitTest, SmallGlyphInkTakesTheBrushAndBlankLeavesTheSurface) {
    const Raster glyph = test_glyph(1, 20);
    EXPECT_EQ(SetBitmapBits(glyph_bitmap_, glyph.bytes.size(), glyph.bytes.data()), 80);
    select_brush(RGB(0x11, 0x22, 0x33));
    BitBlt(window_, 5, 7, 32, 20, memory_, 0, 0, ROP_BRUSH_WHERE_SOURCE);
    expect_glyph(glyph, 5, 7, 0, 0, 32, 20, 0x00112233);
    drop_brush();
}

TEST_F(BlitTest, OverlappingInkKeepsWhatIsUnderBlankBits) {
    Raster left(1, 4), right(1, 4);
    for (int x = 0; x < 6; ++x) left.set(x, 1);   // columns 0..5 of row 1
    for (int x = 0; x < 6; ++x) right.set(x, 1);  // drawn 3 columns further right
    select_brush(RGB(255, 0, 0));
    SetBitmapBits(glyph_bitmap_, left.bytes.size(), left.bytes.data());
    BitBlt(window_, 0, 0, 16, 4, memory_, 0, 0, ROP_BRUSH_WHERE_SOURCE);
    select_brush(RGB(0, 0, 255));
    SetBitmapBits(glyph_bitmap_, right.bytes.size(), right.bytes.data());
    BitBlt(window_, 3, 0, 16, 4, memory_, 0, 0, ROP_BRUSH_WHERE_SOURCE);
    const std::uint32_t expected[] = {0xFF0000, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF,
                                      0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, kPaper};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(surface_.at(x, 1), expected[x]) << x;
    for (int x = 0; x < 10; ++x) EXPECT_EQ(surface_.at(x, 0), kPaper) << x;
    drop_brush();
}

TEST_F(BlitTest, GlyphsClipAtEveryEdge) {
    const Raster glyph = test_glyph(1, 32);
    SetBitmapBits(glyph_bitmap_, glyph.bytes.size(), glyph.bytes.data());
    select_brush(RGB(0, 0, 0));
    struct Case {
        std::int16_t x, y, width, height, sx, sy;
    };
    const Case cases[] = {
        {-10, 4, 32, 32, 0, 0},  // left
        {3, -20, 32, 32, 0, 0},  // top
        {40, 10, 32, 32, 0, 0},  // right
        {10, 30, 32, 32, 0, 0},  // bottom
        {-32768, -32768, 32767, 32767, 0, 0},
        {32767, 32767, 32767, 32767, 0, 0},
        {-5, -5, 100, 100, 0, 0},  // wider than both source and surface
        {4, 4, 32, 32, -6, 9},     // source origin off the bitmap
        {4, 4, 20, 10, 7, 3},      // source inside, not byte aligned
        {4, 4, -8, 10, 0, 0},      // negative size: nothing
    };
    for (const Case& c : cases) {
        surface_.resize(50, 40, kPaper);
        BitBlt(window_, c.x, c.y, c.width, c.height, memory_, c.sx, c.sy, ROP_BRUSH_WHERE_SOURCE);
        // The visible glyph is the part that lies inside both the bitmap and the surface.
        for (int py = 0; py < 40; ++py) {
            for (int px = 0; px < 50; ++px) {
                const int gx = px - c.x, gy = py - c.y;
                const bool inside = gx >= 0 && gy >= 0 && gx < c.width && gy < c.height;
                const bool on = inside && glyph.ink(c.sx + gx, c.sy + gy);
                ASSERT_EQ(surface_.at(px, py), on ? 0u : kPaper)
                    << "case " << c.x << "," << c.y << " pixel " << px << "," << py;
            }
        }
    }
    drop_brush();
}

TEST_F(BlitTest, WideAndTallTemporaryBitmapIsUsedAsItStands) {
    const Raster glyph = test_glyph(2, 45);  // 64 pixels wide, 45 rows
    select_brush(RGB(0, 0x80, 0));
    HBITMAP temporary = CreateBitmap(64, 45, 1, 1, glyph.bytes.data());
    ASSERT_NE(temporary, 0);
    SelectObject(memory_, temporary);
    BitBlt(window_, -7, -3, 64, 45, memory_, 0, 0, ROP_BRUSH_WHERE_SOURCE);
    SelectObject(memory_, glyph_bitmap_);
    EXPECT_NE(DeleteObject(temporary), 0);
    expect_glyph(glyph, -7, -3, 0, 0, 64, 45, 0x00008000);
    drop_brush();
}

TEST_F(BlitTest, SetBitmapBitsCopiesAtMostTheBitmap) {
    std::vector<std::uint8_t> big(4096, 0xFF);
    EXPECT_EQ(SetBitmapBits(glyph_bitmap_, big.size(), big.data()), 128);
    EXPECT_EQ(SetBitmapBits(0, big.size(), big.data()), 0);
    // A 20-pixel bitmap keeps 16-bit rows: 4 bytes each.
    HBITMAP odd = CreateBitmap(20, 3, 1, 1, nullptr);
    EXPECT_EQ(SetBitmapBits(odd, big.size(), big.data()), 12);
    DeleteObject(odd);
}

TEST_F(BlitTest, SourceCopyBetweenSurfacesAndFromBitmaps) {
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x)
            surface_.set(x, y, static_cast<std::uint32_t>(y * 100 + x));
    }
    // Overlapping copy within one surface: a scroll down and right by (2, 3).
    BitBlt(window_, 2, 3, 50, 40, window_, 0, 0, SRCCOPY);
    EXPECT_EQ(surface_.at(2, 3), 0u);
    EXPECT_EQ(surface_.at(49, 39), static_cast<std::uint32_t>(36 * 100 + 47));
    EXPECT_EQ(surface_.at(1, 1), 101u);  // outside the destination: unchanged

    // From a monochrome bitmap: 1 bits white, 0 bits black.
    Raster glyph(1, 2);
    glyph.set(0, 0);
    SetBitmapBits(glyph_bitmap_, glyph.bytes.size(), glyph.bytes.data());
    BitBlt(window_, 0, 0, 2, 1, memory_, 0, 0, SRCCOPY);
    EXPECT_EQ(surface_.at(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(surface_.at(1, 0), 0u);

    // Into a bitmap and back: what lands in the bitmap is black or white.
    platform::Surface other;
    other.resize(4, 1, 0x00FFFFFF);
    other.set(1, 0, 0);
    HDC other_dc = platform::create_surface_dc(&other);
    BitBlt(memory_, 0, 0, 4, 1, other_dc, 0, 0, SRCCOPY);
    BitBlt(window_, 10, 10, 4, 1, memory_, 0, 0, SRCCOPY);
    EXPECT_EQ(surface_.at(10, 10), 0x00FFFFFFu);
    EXPECT_EQ(surface_.at(11, 10), 0u);
    platform::release_surface_dc(other_dc);

    EXPECT_EQ(BitBlt(window_, 0, 0, 5, 5, 0, 0, 0, SRCCOPY), 0);  // no source
}

}  // namespace
