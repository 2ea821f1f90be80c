// The client surface's two forms: every drawing gives the same pixels on a
// surface kept at one bit per pixel as on one in 32 bits, and the surface
// changes form only when the colours drawn on it ask for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi.h"

namespace {

using Form = platform::Surface::Form;

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kRed = 0x00FF0000;
constexpr DWORD kPatternInvert = 0x005A0049;      // P ^ D
constexpr DWORD kDestinationInvert = 0x00550009;  // ~D

// A surface in the 32-bit form with the same pixels as a fresh one.
void make_full_colour(platform::Surface& surface) {
    const std::uint32_t before = surface.at(0, 0);
    surface.set(0, 0, 0x00123456);
    surface.set(0, 0, 0x00654321);  // a third colour
    surface.set(0, 0, before);
}

// Two surfaces, one compact and one in 32 bits, drawn on alike.
class SurfaceTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        const int width = GetParam();
        compact_.resize(width, 21, kWhite);
        full_.resize(width, 21, kWhite);
        make_full_colour(full_);
        ASSERT_EQ(full_.form(), Form::full_colour);
        dcs_[0] = platform::create_surface_dc(&compact_);
        dcs_[1] = platform::create_surface_dc(&full_);
        memory_ = CreateCompatibleDC(dcs_[0]);
        bitmap_ = CreateBitmap(48, 9, 1, 1, nullptr);
        old_bitmap_ = SelectObject(memory_, bitmap_);
        brushes_[0] = CreateSolidBrush(RGB(0, 0, 0));
        brushes_[1] = CreateSolidBrush(RGB(255, 255, 255));
        red_ = CreateSolidBrush(RGB(255, 0, 0));
    }
    void TearDown() override {
        for (HDC dc : dcs_) platform::release_surface_dc(dc);
        SelectObject(memory_, old_bitmap_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
        for (HBRUSH brush : brushes_) DeleteObject(brush);
        DeleteObject(red_);
    }
    // Both surfaces hold the same pixels.
    void expect_same(const char* step) {
        ASSERT_EQ(compact_.rgb(), full_.rgb()) << step;
    }

    platform::Surface compact_;
    platform::Surface full_;
    HDC dcs_[2] = {};
    HDC memory_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ old_bitmap_ = 0;
    HBRUSH brushes_[2] = {};
    HBRUSH red_ = 0;
};

TEST_P(SurfaceTest, BlackAndWhiteDrawingIsTheSameInBothFormsAndStaysCompact) {
    std::mt19937 random(12);
    auto any = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int width = GetParam();
    for (int step = 0; step < 400; ++step) {
        std::vector<std::uint8_t> bits(6 * 9);
        for (std::uint8_t& b : bits) b = static_cast<std::uint8_t>(any(0, 255));
        SetBitmapBits(bitmap_, static_cast<DWORD>(bits.size()), bits.data());
        const auto x = static_cast<std::int16_t>(any(-50, width + 2));
        const auto y = static_cast<std::int16_t>(any(-10, 22));
        const auto w = static_cast<std::int16_t>(any(1, 48));
        const auto h = static_cast<std::int16_t>(any(1, 9));
        const auto sx = static_cast<std::int16_t>(any(0, 20));
        const int kind = any(0, 5);
        for (HDC dc : dcs_) {
            SelectObject(dc, brushes_[step % 2]);
            switch (kind) {
                case 0:  // ink in black or white, any source column
                case 1:
                    BitBlt(dc, x, y, w, h, memory_, sx, 0, ROP_BRUSH_WHERE_SOURCE);
                    break;
                case 2:
                    Rectangle(dc, x, y, static_cast<std::int16_t>(x + w),
                              static_cast<std::int16_t>(y + h));
                    break;
                case 3:
                    MoveTo(dc, x, y);
                    LineTo(dc, static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(y + h));
                    break;
                case 4:
                    BitBlt(dc, x, y, w, h, 0, 0, 0, step % 3 ? kPatternInvert : kDestinationInvert);
                    break;
                case 5:
                    SetPixel(dc, x, y, step % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
                    break;
            }
        }
        expect_same("black and white");
        ASSERT_EQ(compact_.form(), Form::two_colours) << "step " << step;
    }
    // A third colour turns the compact surface into 32 bits, pixels kept.
    for (HDC dc : dcs_) {
        SelectObject(dc, red_);
        BitBlt(dc, 3, 2, 40, 9, memory_, 0, 0, ROP_BRUSH_WHERE_SOURCE);
    }
    expect_same("red ink");
    EXPECT_EQ(compact_.form(), Form::full_colour);
    // An erase of the whole surface (its outline just outside) keeps 32 bits
    // after a page that needed them, and makes the surface compact again
    // after one that did not.
    for (const Form after_erase : {Form::full_colour, Form::two_colours}) {
        for (HDC dc : dcs_) {
            SelectObject(dc, brushes_[1]);
            Rectangle(dc, -1, -1, static_cast<std::int16_t>(width + 1), 22);
            SelectObject(dc, brushes_[0]);
            BitBlt(dc, 1, 1, 40, 9, memory_, 0, 0, ROP_BRUSH_WHERE_SOURCE);
        }
        expect_same("erase and black ink");
        EXPECT_EQ(compact_.form(), after_erase);
    }
}

// Narrow, one byte, within a 64-bit row, a row that fills its stride.
INSTANTIATE_TEST_SUITE_P(Widths, SurfaceTest, ::testing::Values(5, 8, 61, 64));

TEST(SurfaceForms, ColoursDecideTheForm) {
    platform::Surface surface;
    surface.resize(10, 3, 0x00FFFF00);  // yellow paper
    surface.set(1, 1, kBlack);
    EXPECT_EQ(surface.form(), Form::two_colours);
    surface.set(2, 1, kWhite);  // a third colour
    EXPECT_EQ(surface.form(), Form::full_colour);
    EXPECT_EQ(surface.at(0, 0), 0x00FFFF00u);
    EXPECT_EQ(surface.at(1, 1), kBlack);
    EXPECT_EQ(surface.at(2, 1), kWhite);

    // Black and white lie in the 1-bit grey layout: white is a 1 bit.
    surface.fill(kBlack);  // the page before had three colours: still 32 bits
    EXPECT_EQ(surface.form(), Form::full_colour);
    surface.fill(kBlack);
    surface.set(9, 2, kWhite);
    EXPECT_EQ(surface.form(), Form::two_colours);
    EXPECT_EQ(surface.bit_row(2)[1], 0x40);
    EXPECT_EQ(surface.bit_row(0)[0], 0x00);

    // The top byte is never part of a pixel.
    surface.set(0, 0, 0xFF000000u | kRed);
    EXPECT_EQ(surface.at(0, 0), kRed);
}

}  // namespace
