// Whole pages of real documents drawn into a client area and compared pixel
// for pixel with stored images. FOLIOVUE_UPDATE_GOLDEN=1 writes the images
// anew (look at them before committing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/smoothing.h"
#include "dvi/document.h"
#include "dvi/render.h"
#include "fonts/glyphs.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/image/png_reader.h"
#include "platform/image/png_writer.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace {

struct GoldenPage {
    const char* document;
    int page;
    int16 resolution_index;  // Size menu item
    const char* image;
    const char* folder = "fixtures/dvi";  // under the test data
    int16 smooth_factor = 0;  // grey glyphs shrunk by this factor; 0 for one bit per pixel
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::start_fresh(host);
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
    }
    void TearDown() override {
        close_document();
        platform::set_host(nullptr);
    }

    platform::HeadlessHost host;
};

class GoldenTest : public PageTest, public ::testing::WithParamInterface<GoldenPage> {};

// Draws a page of a fixture document as the window shows it after the first
// WM_SIZE of an 8 x 11 inch client at one-inch margins.
void draw_fixture_page(const GoldenPage& g) {
    resolution_index = g.resolution_index;
    font_resolution = resolution_table[g.resolution_index];
    smooth_text = g.smooth_factor != 0;
    smooth_factor_choice = g.smooth_factor;
    test_support::frame_page_at_one_inch_margins();

    std::string path = std::string(FOLIOVUE_TEST_DATA) + "/" + g.folder + "/" + g.document;
    std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
    ASSERT_EQ(open_document(dvi_path), 0);
    ASSERT_LT(g.page, page_count);
    ASSERT_EQ(render_page(g.page), 0);
}

TEST_P(GoldenTest, PageMatchesTheStoredImage) {
    const GoldenPage& g = GetParam();
    test_support::Canvas canvas(800, 1100);
    ASSERT_NO_FATAL_FAILURE(draw_fixture_page(g));
    EXPECT_TRUE(host.boxes().empty());

    std::string golden = std::string(FOLIOVUE_TEST_DATA) + "/golden/" + g.image;
    const char* update = std::getenv("FOLIOVUE_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(platform::write_png(canvas.surface, golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    platform::Surface stored;
    ASSERT_TRUE(platform::read_png(golden, stored)) << golden << " is missing";
    ASSERT_EQ(stored.width, canvas.surface.width);
    ASSERT_EQ(stored.height, canvas.surface.height);
    int differences = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < stored.height; ++y)
        for (int x = 0; x < stored.width; ++x)
            if (stored.at(x, y) != canvas.surface.at(x, y) && differences++ == 0) {
                first_x = x;
                first_y = y;
            }
    EXPECT_EQ(differences, 0) << "first at " << first_x << "," << first_y;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, GoldenTest,
    ::testing::Values(
        GoldenPage{"basic.dvi", 0, default_resolution_index, "basic-1-100dpi.png"},
        GoldenPage{"basic.dvi", 1, default_resolution_index, "basic-2-100dpi.png"},
        GoldenPage{"basic.dvi", 0, 17, "basic-1-300dpi.png"},
        GoldenPage{"rulesonly.dvi", 0, default_resolution_index, "rulesonly-1-100dpi.png"},
        // Glyphs up to 143 pixels wide: temporary bitmaps of real rasters.
        GoldenPage{"bigglyphs.dvi", 0, default_resolution_index, "bigglyphs-1-100dpi.png"},
        // Rasters up to 428 x 352 pixels, kept as their top left 254 x 254.
        GoldenPage{"bigglyphs.dvi", 0, 17, "bigglyphs-1-300dpi.png"},
        // 256-character fonts; at 300dpi a title from a PK file of 39160 bytes.
        GoldenPage{"eightbit.dvi", 0, default_resolution_index, "eightbit-1-100dpi.png"},
        GoldenPage{"eightbit.dvi", 0, 17, "eightbit-1-300dpi.png"},
        // Colour specials written by xcolor: coloured text, a coloured box and
        // rule, a colour carried into the next page, a page colour.
        GoldenPage{"colour.dvi", 0, default_resolution_index, "colour-1-100dpi.png", "latex"},
        GoldenPage{"colour.dvi", 1, default_resolution_index, "colour-2-100dpi.png", "latex"},
        GoldenPage{"colour.dvi", 2, default_resolution_index, "colour-3-100dpi.png", "latex"},
        GoldenPage{"colour.dvi", 0, 17, "colour-1-300dpi.png", "latex"},
        // Smooth text from the fonts at 200, 300 and 400 dpi.
        GoldenPage{"basic.dvi", 0, default_resolution_index, "basic-1-100dpi-smooth2.png",
                   "fixtures/dvi", 2},
        GoldenPage{"basic.dvi", 0, default_resolution_index, "basic-1-100dpi-smooth3.png",
                   "fixtures/dvi", 3},
        GoldenPage{"basic.dvi", 0, default_resolution_index, "basic-1-100dpi-smooth4.png",
                   "fixtures/dvi", 4},
        // Glyphs too large to keep whole at 300 dpi stay one bit per pixel.
        GoldenPage{"bigglyphs.dvi", 0, default_resolution_index, "bigglyphs-1-100dpi-smooth3.png",
                   "fixtures/dvi", 3},
        // Grey text multiplied onto coloured boxes and in colours of its own.
        GoldenPage{"colour.dvi", 0, default_resolution_index, "colour-1-100dpi-smooth3.png",
                   "latex", 3},
        // graphicx boxes: turned by multiples of 90 degrees and mirrored; scaled
        // beside the font scaled alike; turned by 30 and 45 degrees, resized
        // (the font not found at that size: its rasters scaled), nested; and
        // malformed, unmatched, too deep and left open.
        GoldenPage{"transforms.dvi", 0, default_resolution_index, "transforms-1-100dpi.png",
                   "transforms"},
        GoldenPage{"transforms.dvi", 1, default_resolution_index, "transforms-2-100dpi.png",
                   "transforms"},
        GoldenPage{"transforms.dvi", 2, default_resolution_index, "transforms-3-100dpi.png",
                   "transforms"},
        GoldenPage{"transforms.dvi", 3, default_resolution_index, "transforms-4-100dpi.png",
                   "transforms"},
        GoldenPage{"transforms.dvi", 0, 17, "transforms-1-300dpi.png", "transforms"},
        // Turned grey glyphs: shrunk glyphs turned, other angles sampled to grey.
        GoldenPage{"transforms.dvi", 0, default_resolution_index,
                   "transforms-1-100dpi-smooth3.png", "transforms", 3},
        GoldenPage{"transforms.dvi", 2, default_resolution_index,
                   "transforms-3-100dpi-smooth3.png", "transforms", 3}),
    [](const auto& info) {
        std::string name = info.param.image;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Ink (255 minus the grey level) of the page at (x, y) and of `other` at
// (x + dx, y + dy): their correlation over the page.
double ink_correlation(const platform::Surface& page, const platform::Surface& other, int dx,
                       int dy) {
    auto ink = [](std::uint32_t pixel) {
        return 255.0 - ((pixel >> 16 & 255) + (pixel >> 8 & 255) + (pixel & 255)) / 3.0;
    };
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const int ox = x + dx, oy = y + dy;
            if (ox < 0 || oy < 0 || ox >= other.width || oy >= other.height) continue;
            const double a = ink(page.at(x, y)), b = ink(other.at(ox, oy));
            n += 1;
            sa += a;
            sb += b;
            saa += a * a;
            sbb += b * b;
            sab += a * b;
        }
    const double covariance = sab - sa * sb / n;
    return covariance / std::sqrt((saa - sa * sa / n) * (sbb - sb * sb / n));
}

// dvipng on the same 300 dpi PK files (dvipng --freetype0 -D 100 -x 1004 -Q 3
// -T 8in,11in -O 1in,1in, with PKFONTS naming a directory of the fixture
// tree's 300 dpi files as NAME.300pk: the Size "100dpi" is 100.4 dpi, and
// without --freetype0 dvipng draws the fonts' Type 1 outlines instead, whose
// shapes match ours far less) puts its reference point one row
// lower than the window does. On the text page, smooth text at factor 3 must
// match it closely there and best there, and far better than one bit per
// pixel does: a glyph missing or off by a pixel would lower the figure or move
// the best match. (Rules keep the window's own placement, a row off dvipng's,
// so a page of rules says little.)
TEST_F(PageTest, SmoothTextMatchesDvipngShrinkingTheSameFonts) {
    platform::Surface reference;
    const std::string image =
        std::string(FOLIOVUE_TEST_DATA) + "/golden/dvipng-basic-3-100dpi-q3.png";
    ASSERT_TRUE(platform::read_png(image, reference)) << image;
    double one_bit = 0;
    {
        test_support::Canvas canvas(800, 1100);
        ASSERT_NO_FATAL_FAILURE(draw_fixture_page({"basic.dvi", 2, default_resolution_index, ""}));
        one_bit = ink_correlation(canvas.surface, reference, 0, 1);
        close_document();
    }
    test_support::Canvas canvas(800, 1100);
    ASSERT_NO_FATAL_FAILURE(draw_fixture_page({"basic.dvi", 2, default_resolution_index, "", "fixtures/dvi", 3}));
    const double smooth = ink_correlation(canvas.surface, reference, 0, 1);
    RecordProperty("smooth", std::to_string(smooth));
    RecordProperty("one_bit", std::to_string(one_bit));
    EXPECT_GE(smooth, 0.945);
    EXPECT_GE(smooth - one_bit, 0.1);
    for (int dy = -1; dy <= 3; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (dx == 0 && dy == 1) continue;
            EXPECT_LT(ink_correlation(canvas.surface, reference, dx, dy), smooth)
                << "shifted by " << dx << "," << dy;
        }
    }
    EXPECT_TRUE(host.boxes().empty());
}

}  // namespace
