// Whole pages with EPS figures (tests/data/figures/figurepage.tex) compared
// with stored images. Ghostscript's anti-aliasing may differ a little from
// one version to the next, so only the figures' rasters are compared with a
// tolerance: everything outside them (the text, the frame of the missing
// figure, the frame left by the figure that never ends) must match pixel for
// pixel, and each raster's ink must fill exactly its box. Inside a box a
// pixel counts as different when one of its channels is off by more than
// channel_tolerance, and at most box_tolerance of the box's pixels may
// differ: edges anti-aliased a little otherwise by another version stay
// within that, while a figure one pixel off or scaled wrongly (its ink no
// longer fills its box), without its filled shape or its colour (the
// triangle covers a sixth of the box) or without its word of text (Plot,
// about 1% of the box: Ghostscript that finds no font) does not.
// FOLIOVUE_UPDATE_GOLDEN=1 writes the images anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dvi/document.h"
#include "dvi/ghostscript.h"
#include "dvi/render.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/image/png_reader.h"
#include "platform/image/png_writer.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace {

constexpr int channel_tolerance = 64;
constexpr double box_tolerance = 0.005;
constexpr int loop_time_limit_ms = 1000;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr int16 size_300dpi = 17;
constexpr double ppi_100dpi = 100.4;  // the Size "100dpi"

struct Box {
    int left, top, width, height;
    bool contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

// The ink's extent: the smallest box around every pixel that is not white.
struct Extent {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    void add(int x, int y) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

struct FigurePage {
    const char* image;
    int page;
    int16 resolution_index;
    std::vector<Box> rasters;  // where Ghostscript's pixels lie, clipped to the client
};

int channel_difference(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        most = std::max(most, std::abs(static_cast<int>(a >> shift & 0xFF) -
                                       static_cast<int>(b >> shift & 0xFF)));
    return most;
}

bool is_blue(std::uint32_t p) { return (p & 0xFF) > 0xA0 && (p >> 16 & 0xFF) < 0x60; }

class FigurePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Ghostscript";
        test_support::start_fresh(host);
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
        figure_time_limit_ms = loop_time_limit_ms;
    }
    void TearDown() override {
        close_document();
        platform::set_host(nullptr);
    }

    // Page `page` of figurepage.dvi at a Size, on a client of 8 x 11 inches
    // at 100 dpi unless said otherwise.
    void draw(int page, int16 size, test_support::Canvas& canvas) {
        resolution_index = size;
        font_resolution = resolution_table[size];
        test_support::frame_page_at_one_inch_margins();
        std::snprintf(dvi_path, sizeof dvi_path, "%s",
                      FOLIOVUE_TEST_DATA "/figures/figurepage.dvi");
        ASSERT_EQ(open_document(dvi_path), 0);
        ASSERT_EQ(render_page(page), 0);
        (void)canvas;  // drawn on through window_dc
    }

    platform::HeadlessHost host;
};

class FigureGoldenTest : public FigurePageTest,
                         public ::testing::WithParamInterface<FigurePage> {};

TEST_P(FigureGoldenTest, PageMatchesTheStoredImage) {
    const FigurePage& g = GetParam();
    test_support::Canvas canvas(800, 1100);
    ASSERT_NO_FATAL_FAILURE(draw(g.page, g.resolution_index, canvas));
    const platform::Surface& ours = canvas.surface;

    const std::string golden = std::string(FOLIOVUE_TEST_DATA) + "/golden/" + g.image;
    const char* update = std::getenv("FOLIOVUE_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(platform::write_png(ours, golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    platform::Surface stored;
    ASSERT_TRUE(platform::read_png(golden, stored)) << golden << " is missing";
    ASSERT_EQ(stored.width, ours.width);
    ASSERT_EQ(stored.height, ours.height);

    int outside = 0, first_x = -1, first_y = -1;
    std::vector<int> inside(g.rasters.size(), 0);
    std::vector<Extent> ink(g.rasters.size());
    bool blue = false;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            const std::uint32_t a = ours.at(x, y), b = stored.at(x, y);
            const auto in = std::find_if(g.rasters.begin(), g.rasters.end(),
                                         [&](const Box& r) { return r.contains(x, y); });
            if (in == g.rasters.end()) {
                if (a != b && outside++ == 0) first_x = x, first_y = y;
                continue;
            }
            const auto i = static_cast<std::size_t>(in - g.rasters.begin());
            inside[i] += channel_difference(a, b) > channel_tolerance;
            blue = blue || is_blue(a);
            if ((a & white) != white) ink[i].add(x, y);
        }
    EXPECT_EQ(outside, 0) << "outside the figures, first at " << first_x << "," << first_y;
    for (std::size_t i = 0; i < g.rasters.size(); ++i) {
        SCOPED_TRACE(i);
        const Box& r = g.rasters[i];
        EXPECT_EQ(ink[i].left, r.left);
        EXPECT_EQ(ink[i].top, r.top);
        EXPECT_EQ(ink[i].right, r.left + r.width - 1);
        EXPECT_EQ(ink[i].bottom, r.top + r.height - 1);
        EXPECT_LE(inside[i], r.width * r.height * box_tolerance);
    }
    EXPECT_TRUE(blue) << "the triangle's blue is kept";
}

// Boxes as TeX placed the figures: plot.eps is 2in x 1in at its own size and
// 3in x 1.5in at width=3in, its frame along its box.
INSTANTIATE_TEST_SUITE_P(
    Figures, FigureGoldenTest,
    ::testing::Values(
        // Text, the plot at its own size and scaled, a missing figure, one
        // that the time limit ends.
        FigurePage{"figurepage-2-100dpi.png", 1, default_resolution_index,
                   {{186, 192, 201, 100}, {186, 312, 301, 151}}},
        // At 300 dpi the scaled plot runs past the client's right edge.
        FigurePage{"figurepage-1-300dpi.png", 0, size_300dpi, {{357, 374, 443, 450}}}),
    [](const auto& info) {
        std::string name = info.param.image;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Page 3: plot.eps 20 inches wide. Ghostscript draws only its part on the
// letter paper (the DVI origin an inch from the paper's top left corner), so
// on a client larger than the paper its ink ends at the paper's edges; at
// 300 dpi, where the whole figure would be 6000 x 3000 pixels, the part is
// drawn too, not the frame of a figure too large to draw.
TEST_F(FigurePageTest, AFigureIsDrawnOnlyOnThePaper) {
    {
        test_support::Canvas canvas(1000, 1300);
        ASSERT_NO_FATAL_FAILURE(draw(2, default_resolution_index, canvas));
        Extent ink;
        for (int y = 0; y < canvas.surface.height; ++y)
            for (int x = 0; x < canvas.surface.width; ++x)
                if ((canvas.surface.at(x, y) & white) != white) ink.add(x, y);
        auto pixels = [](double inches) { return static_cast<int>(std::lround(inches * ppi_100dpi)); };
        EXPECT_EQ(ink.right, origin_x - pixels(1) + pixels(8.5) - 1);
        const int origin_row = canvas.surface.height - (page_height_px - origin_y);
        EXPECT_EQ(ink.bottom, origin_row - pixels(1) + pixels(11) - 1);
        close_document();
    }
    test_support::Canvas canvas(800, 1100);
    ASSERT_NO_FATAL_FAILURE(draw(2, size_300dpi, canvas));
    // The frame along the figure's box is 20bp wide at this scale.
    int left_edge = 0;
    for (int x = 0; x < canvas.surface.width; ++x)
        left_edge += (canvas.surface.at(x, canvas.surface.height / 2) & white) != white;
    EXPECT_GT(left_edge, 50);
}

}  // namespace
