// EPS figures inside graphicx's turned, scaled and mirrored boxes
// (tests/data/figures/figturn.tex): a figure turned by a multiple of 90
// degrees or mirrored is the upright figure's raster moved pixel for pixel
// (a scaled one the raster Ghostscript draws at the scaled size), each box
// lands where dvips puts it (its PostScript drawn by Ghostscript at the same
// resolution), and a missing figure's frame turns with its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "dvi/document.h"
#include "dvi/render.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/image/png_reader.h"
#include "support/canvas.h"
#include "support/files.h"
#include "support/fresh_start.h"
#include "support/tex_installation.h"

namespace {

constexpr std::uint32_t white = 0xFFFFFF;
constexpr int client_width_px = 800, client_height_px = 1100;
// Both place a box at their own rounded pixel and anti-alias its edges.
constexpr int placement_tolerance = 2;
constexpr int16 size_300dpi = 17;
constexpr double ppi_100dpi = 100.4;  // the Size "100dpi"
const std::string figures_dir = FOLIOVUE_TEST_DATA "/figures";
const std::string figturn_dvi = figures_dir + "/figturn.dvi";

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The boxes of ink, split where a band of white rows runs across the page.
std::vector<Box> ink_bands(const platform::Surface& s) {
    std::vector<Box> bands;
    std::optional<Box> open;
    for (int y = 0; y <= s.height; ++y) {
        Box row{s.width, y, -1, y};
        for (int x = 0; y < s.height && x < s.width; ++x)
            if ((s.at(x, y) & white) != white) row.left = std::min(row.left, x), row.right = x;
        if (row.right < 0) {
            if (open) bands.push_back(*open);
            open.reset();
        } else if (!open) {
            open = row;
        } else {
            open->left = std::min(open->left, row.left), open->right = std::max(open->right, row.right);
            open->bottom = y;
        }
    }
    return bands;
}

class TurnedFigures : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Ghostscript";
        test_support::start_fresh(host);
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
    }
    void TearDown() override {
        close_document();
        platform::set_host(nullptr);
    }

    // Page `page` at a Size; the canvas is drawn on through window_dc.
    void draw(int page, test_support::Canvas&, int16 size = default_resolution_index) {
        resolution_index = size;
        font_resolution = resolution_table[resolution_index];
        test_support::frame_page_at_one_inch_margins();
        std::snprintf(dvi_path, sizeof dvi_path, "%s", figturn_dvi.c_str());
        ASSERT_EQ(open_document(dvi_path), 0);
        ASSERT_EQ(render_page(page), 0);
    }

    platform::HeadlessHost host;
};

// How a pixel (x, y) of an upright w x h figure moves.
enum class move { turn_90, turn_270, mirror };

void moved(move m, int x, int y, int w, int h, int* tx, int* ty) {
    switch (m) {
        case move::turn_90: *tx = y, *ty = w - 1 - x; return;  // counterclockwise
        case move::turn_270: *tx = h - 1 - y, *ty = x; return;
        case move::mirror: *tx = w - 1 - x, *ty = y; return;
    }
}

struct Moved {
    int page;
    std::size_t upright, other;  // ink bands of the page
    move how;
};

TEST_F(TurnedFigures, TurnsAndMirrorsMoveTheUprightRasterExactly) {
    // The 270-degree figure is scaled by 0.5 inside its turn: it must be the
    // raster of the figure drawn at that size (width=1in), not a shrunk one.
    const Moved cases[] = {{0, 0, 1, move::turn_90}, {0, 0, 3, move::mirror}, {1, 2, 1, move::turn_270}};
    for (const Moved& c : cases) {
        SCOPED_TRACE(c.other);
        test_support::Canvas canvas(client_width_px, client_height_px);
        ASSERT_NO_FATAL_FAILURE(draw(c.page, canvas));
        const platform::Surface& s = canvas.surface;
        const std::vector<Box> bands = ink_bands(s);
        ASSERT_GT(bands.size(), std::max(c.upright, c.other));
        const Box& up = bands[c.upright];
        const Box& other = bands[c.other];
        const bool swaps = c.how != move::mirror;
        ASSERT_EQ(other.width(), swaps ? up.height() : up.width());
        ASSERT_EQ(other.height(), swaps ? up.width() : up.height());
        int differing = 0;
        for (int y = 0; y < up.height(); ++y)
            for (int x = 0; x < up.width(); ++x) {
                int tx = 0, ty = 0;
                moved(c.how, x, y, up.width(), up.height(), &tx, &ty);
                differing += s.at(up.left + x, up.top + y) != s.at(other.left + tx, other.top + ty);
            }
        EXPECT_EQ(differing, 0);
        close_document();
    }
}

// dvips turns the figure's PostScript with the box; Ghostscript draws its
// output at the Size's resolution, the DVI origin an inch from the corner
// as on our page.
TEST_F(TurnedFigures, BoxesLandWhereDvipsPutsThem) {
    if (std::system("command -v dvips >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dvips";
    test_support::ScratchTexCache cache("turned-figures");
    test_support::TempDir temp;
    // dvips fails for the missing figure, after it has written the pages.
    const std::string line = "cd '" + figures_dir + "' && dvips -q -o '" + temp.path() +
                             "f.ps' figturn.dvi 2>/dev/null; gs -q -dSAFER -dBATCH -dNOPAUSE "
                             "-sDEVICE=png16m -r100.4 -dGraphicsAlphaBits=4 -sOutputFile='" +
                             temp.path() + "ref%d.png' '" + temp.path() + "f.ps' >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        platform::Surface theirs;
        ASSERT_TRUE(platform::read_png(temp.path() + "ref" + std::to_string(page + 1) + ".png", theirs));
        test_support::Canvas canvas(client_width_px, client_height_px);
        ASSERT_NO_FATAL_FAILURE(draw(page, canvas));
        const std::vector<Box> ours = ink_bands(canvas.surface), reference = ink_bands(theirs);
        // dvips draws nothing for the missing figure, the last box of page 1.
        ASSERT_EQ(ours.size(), page == 0 ? 5u : 3u);
        ASSERT_EQ(reference.size(), page == 0 ? 4u : 3u);
        for (std::size_t i = 0; i < reference.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(ours[i].left, reference[i].left, placement_tolerance);
            EXPECT_NEAR(ours[i].top, reference[i].top, placement_tolerance);
            EXPECT_NEAR(ours[i].right, reference[i].right, placement_tolerance);
            EXPECT_NEAR(ours[i].bottom, reference[i].bottom, placement_tolerance);
        }
        close_document();
    }
}

TEST_F(TurnedFigures, AMissingFiguresFrameTurnsWithItsBox) {
    test_support::Canvas canvas(client_width_px, client_height_px);
    ASSERT_NO_FATAL_FAILURE(draw(0, canvas));
    const std::vector<Box> bands = ink_bands(canvas.surface);
    ASSERT_EQ(bands.size(), 5u);
    // missing.eps is 72bp x 36bp: upright 100 x 50 pixels, here turned.
    const Box& frame = bands[4];
    EXPECT_EQ(frame.width(), 50);
    EXPECT_EQ(frame.height(), 100);
    int ink = 0;
    for (int y = frame.top; y <= frame.bottom; ++y)
        for (int x = frame.left; x <= frame.right; ++x) ink += canvas.inked(x, y);
    EXPECT_EQ(ink, 2 * (frame.width() + frame.height()) - 4) << "more than a frame";
}

// Page 3: the plot 20 inches wide turned by 90 degrees. Only its part on the
// paper is drawn, so at 300 dpi, where the whole raster would be 3000 x 6000
// pixels, it is drawn (its own border 83 pixels wide), not the frame of a
// figure too large to draw; at 100 dpi its ink ends at the paper's edges.
TEST_F(TurnedFigures, AFigureInABoxIsDrawnOnlyOnThePaper) {
    {
        test_support::Canvas canvas(1000, 1300);
        ASSERT_NO_FATAL_FAILURE(draw(2, canvas));
        const std::vector<Box> bands = ink_bands(canvas.surface);
        ASSERT_EQ(bands.size(), 1u);
        auto pixels = [](double inches) { return static_cast<int>(std::lround(inches * ppi_100dpi)); };
        EXPECT_EQ(bands[0].right, origin_x - pixels(1) + pixels(8.5) - 1);
        const int origin_row = canvas.surface.height - (page_height_px - origin_y);
        EXPECT_EQ(bands[0].bottom, origin_row - pixels(1) + pixels(11) - 1);
        close_document();
    }
    test_support::Canvas canvas(client_width_px, client_height_px);
    ASSERT_NO_FATAL_FAILURE(draw(2, canvas, size_300dpi));
    int left_edge = 0;
    for (int x = 0; x < canvas.surface.width; ++x)
        left_edge += (canvas.surface.at(x, canvas.surface.height / 2) & white) != white;
    EXPECT_GT(left_edge, 50);
}

}  // namespace
