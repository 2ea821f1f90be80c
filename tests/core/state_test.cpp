// The view formulas and the 16-bit conversions, on the numbers the viewer
// meets: a 400-pixel window, small negative scroll offsets, clamped thumbs.
#include "core/state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class ViewStateTest : public ::testing::Test {
protected:
    void SetUp() override { reset_viewer_state(); }
};

// What a fresh start shows before any WM_SIZE: warnings off, Size 100dpi
// checked, and a page frame of one pixel.
TEST_F(ViewStateTest, StartsWithWarningsOffAt100dpiWithAOnePixelFrame) {
    warnings_suppressed = 0;
    resolution_index = 3;
    page_width_px = page_height_px = 50;
    reset_viewer_state();
    EXPECT_EQ(warnings_suppressed, 1);
    EXPECT_STREQ(resolution_names[resolution_index], "100dpi");
    EXPECT_EQ(page_width_px, 1);
    EXPECT_EQ(page_height_px, 1);
}

TEST_F(ViewStateTest, OriginYOfAFourHundredPixelWindow) {
    client_height = 400;
    y_fit = compute_y_fit();
    EXPECT_EQ(y_fit, 7.0);
    y_scroll = -0.123;
    origin_y = compute_origin_y();
    EXPECT_EQ(origin_y, 687);  // trunc(687.7)
    EXPECT_EQ(origin_y - (1100 - client_height), -13);
}

TEST_F(ViewStateTest, OriginXTruncatesTowardZero) {
    x_scroll = -0.1;
    x_margin = -0.027;
    EXPECT_EQ(compute_origin_x(), -12);
    x_scroll = 1.0;
    x_margin = 0.5;
    EXPECT_EQ(compute_origin_x(), 150);
}

TEST_F(ViewStateTest, ThumbsAreClampedToTheirLimits) {
    struct Case {
        double scroll;
        int16 vertical, horizontal;
    };
    const Case cases[] = {
        {-12.0, 1100, 850}, {1.5, -100, -100}, {-9.0, 900, 850},
        {-0.5, 50, 50},     {0.0, 0, 0},       {-0.999, 99, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scroll);
        y_scroll = x_scroll = c.scroll;
        EXPECT_EQ(vertical_thumb(), c.vertical);
        EXPECT_EQ(horizontal_thumb(), c.horizontal);
    }
}

// Positions keep their meaning while the page at the Size fits the thumb's
// travel and the window; past that they scale so that the limit brings the
// page frame's far edge (11 x 8 inches at the Size) to the window's edge.
TEST_F(ViewStateTest, ThumbsScaleWithPagesLargerThanTheirTravel) {
    struct Case {
        int32 resolution;
        int16 width, height;
        double vertical_scale, horizontal_scale;
    };
    const Case cases[] = {
        {502, 800, 400, 1.0, 1.0},
        {502, 0, 0, 1.0, 1.0},
        {868, 800, 400, (11 * 174 - 400) / 1100.0, 1.0},
        {1500, 1900, 1140, (3300 - 1140) / 1100.0, 1.0},
        {1500, 800, 1100, 2.0, (2400 - 800) / 850.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.resolution) + " " + std::to_string(c.width));
        font_resolution = c.resolution;
        client_width = c.width;
        client_height = c.height;
        EXPECT_DOUBLE_EQ(vertical_thumb_scale(), c.vertical_scale);
        EXPECT_DOUBLE_EQ(horizontal_thumb_scale(), c.horizontal_scale);
        // A dropped thumb and the thumb set from the offset agree.
        for (int16 p : {int16{-100}, int16{0}, int16{437}, int16{850}}) {
            y_scroll = scroll_of_vertical_thumb(p);
            x_scroll = scroll_of_horizontal_thumb(p);
            EXPECT_NEAR(vertical_thumb(), p, 1);
            EXPECT_NEAR(horizontal_thumb(), p, 1);
        }
    }
}

// conv as the loader sets it (num read unsigned, den as read); pixels per inch
// takes them out again, whatever their bits, and is 0 without a unit.
TEST_F(ViewStateTest, PixelsPerInchTakesTheUnitOutOfConvAsConvTookItIn) {
    constexpr double dpi = 100.4;
    struct {
        uint32 num, den;
        double expected;
    } cases[] = {
        {25400000, 473628672, dpi},   // TeX's own unit
        {1, 1, dpi},
        {0x90000000u, 473628672, dpi},  // num of 2^31 or more
        {25400000, 0x80000010u, dpi},   // den of 2^31 or more, read negative
        {0, 473628672, 0},              // no unit
    };
    for (const auto& c : cases) {
        dvi_num = static_cast<int32>(c.num);
        dvi_den = static_cast<int32>(c.den);
        conv = c.num / static_cast<double>(dvi_den) * dpi / dvi_units_per_inch_at_unit_ratio;
        EXPECT_NEAR(pixels_per_inch(), c.expected, 1e-9) << c.num << "/" << c.den;
    }
    dvi_num = 25400000;
    dvi_den = 0;
    EXPECT_EQ(pixels_per_inch(), 0);
}

TEST(ConversionTest, TruncationRoundingAndLow16Bits) {
    struct Case {
        double value;
        int16 truncated, rounded_value;
    };
    const Case cases[] = {
        {-12.7, -12, -12},        {2.5, 2, 3},
        {-2.7, -2, -2},           {-1.7, -1, -1},
        {32767.5, 32767, -32768}, {32768.0, -32768, -32768},
        {65536.0 + 5.2, 5, 5},    {-32769.0, 32767, -32768},
        {70000.0, 4464, 4464},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(trunc_to_int16(c.value), c.truncated);
        EXPECT_EQ(rounded(c.value), c.rounded_value);
    }
    EXPECT_EQ(low16(0x12345678), 0x5678);
    EXPECT_EQ(low16(0x0001FFFF), -1);
    EXPECT_EQ(low16(INT32_MIN), 0);
}

TEST(ConversionTest, NonFiniteAndHugeValuesHaveDefinedResults) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(trunc_to_int32(nan), 0);
    EXPECT_EQ(trunc_to_int32(inf), INT32_MAX);
    EXPECT_EQ(trunc_to_int32(-inf), INT32_MIN);
    EXPECT_EQ(trunc_to_int32(1e300), INT32_MAX);
    EXPECT_EQ(trunc_to_int32(-1e300), INT32_MIN);
    EXPECT_EQ(trunc_to_int32(-2147483648.5), INT32_MIN);
    EXPECT_EQ(trunc_to_int32(2147483646.9), 2147483646);
    EXPECT_EQ(trunc_to_int16(nan), 0);
    EXPECT_EQ(trunc_to_int16(inf), -1);  // low 16 bits of INT32_MAX
    EXPECT_EQ(trunc_to_int16(-inf), 0);  // low 16 bits of INT32_MIN
    EXPECT_EQ(rounded(nan), 0);
}

TEST_F(ViewStateTest, HostileScrollOffsetsStillGiveClampedThumbs) {
    y_scroll = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(vertical_thumb(), 0);
    x_scroll = -1e12;
    const int16 thumb = horizontal_thumb();
    EXPECT_GE(thumb, horizontal_thumb_min);
    EXPECT_LE(thumb, horizontal_thumb_max);
}

}  // namespace
