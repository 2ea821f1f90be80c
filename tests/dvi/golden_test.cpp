// Whole pages of real documents drawn into a client area and compared pixel
// for pixel with stored images. FOLIOVUE_UPDATE_GOLDEN=1 writes the images
// anew (look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
};

class GoldenTest : public ::testing::TestWithParam<GoldenPage> {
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

TEST_P(GoldenTest, PageMatchesTheStoredImage) {
    const GoldenPage& g = GetParam();
    resolution_index = g.resolution_index;
    font_resolution = resolution_table[g.resolution_index];
    // The view after the first WM_SIZE of an 8 x 11 inch client at one-inch margins.
    test_support::Canvas canvas(800, 1100);
    test_support::frame_page_at_one_inch_margins();

    std::string path = std::string(FOLIOVUE_TEST_DATA) + "/" + g.folder + "/" + g.document;
    std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
    ASSERT_EQ(open_document(dvi_path), 0);
    ASSERT_LT(g.page, page_count);
    ASSERT_EQ(render_page(page_table[g.page]), 0);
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
        GoldenPage{"colour.dvi", 0, 17, "colour-1-300dpi.png", "latex"}),
    [](const auto& info) {
        std::string name = info.param.image;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
