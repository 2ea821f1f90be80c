// EPS figures drawn by Ghostscript, as a user meets them in a LaTeX document
// made with graphicx (tests/data/figures): the figure at its own size and
// scaled with width= matches dvipng's drawing of the same page; a figure
// that paints beyond its box is drawn whole unless clipped, as dvips and
// Ghostscript print it; a missing
// figure, one that never ends and one that tries to read and write files each
// leave a bare frame and one warning, and the page is drawn; a repaint draws
// the figures from memory.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/commands.h"
#include "dvi/figures.h"
#include "platform/host.h"
#include "platform/image/png_reader.h"
#include "platform/user.h"
#include "shell_run.h"
#include "support/ink_match.h"
#include "support/tex_installation.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

constexpr const char* escape_name = "foliovue-figure-escape.txt";
constexpr int test_time_limit_ms = 1000;
// dvipng places the figure at its own rounded pixel and both anti-alias.
constexpr int size_tolerance = 2;
constexpr double ink_tolerance = 0.08;
constexpr std::uint32_t white = 0xFFFFFF;
constexpr double pixels_per_inch = 100.4;  // the Size the viewer starts at

int pixels_of_bp(double bp) { return static_cast<int>(bp / 72 * pixels_per_inch + 0.5); }

std::string figures_dvi() { return FOLIOVUE_TEST_DATA "/figures/figures.dvi"; }

bool dark(std::uint32_t rgb) {
    const int r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return r * 30 + g * 59 + b * 11 < 128 * 100;
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    int ink = 0;  // dark pixels inside
};

// The rows of ink, split where a band of white rows runs across the page.
std::vector<Box> ink_bands(const platform::Surface& s) {
    std::vector<Box> bands;
    std::optional<Box> open;
    for (int y = 0; y <= s.height; ++y) {
        Box row{s.width, y, -1, y};
        for (int x = 0; y < s.height && x < s.width; ++x) {
            const std::uint32_t p = s.at(x, y) & 0xFFFFFF;
            if (p == white) continue;
            row.left = std::min(row.left, x), row.right = std::max(row.right, x);
            row.ink += dark(p);
        }
        if (row.right >= row.left) {
            if (!open) {
                open = row;
                continue;
            }
            open->left = std::min(open->left, row.left), open->right = std::max(open->right, row.right);
            open->bottom = y, open->ink += row.ink;
        } else if (open) {
            bands.push_back(*open);
            open.reset();
        }
    }
    return bands;
}

class Figures : public ShellRun {
protected:
    void SetUp() override {
        ShellRun::SetUp();
        if (!test_support::have_tex_installation()) GTEST_SKIP() << "no TeX installation";
        if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Ghostscript";
        cache.emplace(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::current_path(temp_dir);
        host.set_initial_client_size(800, 1100);
        figure_time_limit_ms = test_time_limit_ms;
    }
    void TearDown() override {
        ShellRun::TearDown();
        cache.reset();
    }

    const platform::Surface& client() { return platform::find_window(main_window)->client; }

    // Warning boxes that begin with text (the box asks whether to go on warning).
    int boxes_with(const std::string& text) const {
        return static_cast<int>(std::count_if(host.boxes().begin(), host.boxes().end(),
                                              [&](const auto& b) { return b.text.starts_with(text); }));
    }

    platform::Surface dvipng_page(int page) {
        const fs::path png = temp_dir / "dvipng.png";
        const std::string p = std::to_string(page);
        // dvipng finds the figures in the directory it runs in.
        const std::string line = "cd '" FOLIOVUE_TEST_DATA "/figures' && dvipng -q -D 100 -p =" + p + " -l =" + p +
                                 " -T tight -bg White -o '" + png.string() + "' '" +
                                 figures_dvi() + "' >/dev/null 2>&1";
        platform::Surface image;
        if (std::system(line.c_str()) == 0) platform::read_png(png.string(), image);
        return image;
    }

    std::optional<test_support::ScratchTexCache> cache;
};

TEST_F(Figures, APageOfFiguresMatchesDvipng) {
    std::vector<Box> ours;
    bool blue = false;
    settle([&] {
        ASSERT_EQ(document_open, 1);
        ours = ink_bands(client());
        for (std::uint32_t p : client().rgb())
            blue = blue || ((p & 0xFF) > 0xA0 && (p >> 16 & 0xFF) < 0x60);
    });
    run(figures_dvi());
    EXPECT_TRUE(host.boxes().empty());
    // plot.eps at its own size (2in x 1in), then scaled with width=3in.
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_EQ(ours[0].width(), pixels_of_bp(144));
    EXPECT_EQ(ours[0].height(), pixels_of_bp(72));
    EXPECT_EQ(ours[1].width(), pixels_of_bp(216));
    EXPECT_EQ(ours[1].height(), pixels_of_bp(108));

    const platform::Surface theirs = dvipng_page(1);
    ASSERT_GT(theirs.width, 0);
    const std::vector<Box> bands = ink_bands(theirs);
    ASSERT_EQ(bands.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(ours[i].width(), bands[i].width(), size_tolerance);
        EXPECT_NEAR(ours[i].height(), bands[i].height(), size_tolerance);
        EXPECT_NEAR(ours[i].ink, bands[i].ink, bands[i].ink * ink_tolerance);
    }
    EXPECT_TRUE(blue) << "the triangle's blue is kept";
}

// Page 2: the epsf macros' psfile= at half size (turned by angle=, which is
// warned of and drawn upright), then missing.eps, loop.eps and evil.eps,
// which must each leave only the frame of their box.
TEST_F(Figures, FiguresThatCannotBeDrawnLeaveAFrameAndOneWarning) {
    std::vector<Box> bands;
    clock_type::time_point asked;
    long long first_ms = 0, repaint_ms = 0;
    then([&] {
        platform::menu_command(main_window, command_warnings);
        asked = clock_type::now();
        platform::menu_command(main_window, command_next);
    });
    settle([&] {
        first_ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - asked).count();
        bands = ink_bands(client());
        InvalidateRect(main_window, nullptr, TRUE);
        asked = clock_type::now();
    });
    settle([&] {
        repaint_ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - asked).count();
        EXPECT_EQ(ink_bands(client()).size(), bands.size());
    });
    run(figures_dvi());

    EXPECT_EQ(boxes_with("Figure file missing.eps not found."), 1);
    EXPECT_EQ(boxes_with("Figure loop.eps could not be drawn by Ghostscript."), 1);
    EXPECT_EQ(boxes_with("Figure evil.eps could not be drawn by Ghostscript."), 1);
    EXPECT_EQ(boxes_with("Figure plot.eps is drawn upright: its angle= is not applied."), 1);
    EXPECT_EQ(host.boxes().size(), 4u);
    // The loop was ended by the time limit; the repaint ran no Ghostscript.
    EXPECT_GE(first_ms, test_time_limit_ms);
    EXPECT_LT(repaint_ms, test_time_limit_ms / 2);

    ASSERT_EQ(bands.size(), 4u);
    EXPECT_EQ(bands[0].width(), pixels_of_bp(72));  // plot.eps at hscale=50
    EXPECT_GT(bands[0].ink, 2 * (bands[0].width() + bands[0].height()));
    struct { int width, height; } frames[] = {{pixels_of_bp(72), pixels_of_bp(36)},
                                              {pixels_of_bp(72), pixels_of_bp(72)},
                                              {pixels_of_bp(144), pixels_of_bp(72)}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Box& b = bands[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(b.width(), frames[i].width);
        EXPECT_EQ(b.height(), frames[i].height);
        EXPECT_EQ(b.ink, 2 * (b.width() + b.height()) - 4) << "more than a frame";
    }
    // -dSAFER held: nothing written where gs ran or beside the figure.
    EXPECT_FALSE(fs::exists(temp_dir / escape_name));
    EXPECT_FALSE(fs::exists(fs::path(FOLIOVUE_TEST_DATA "/figures") / escape_name));
}

// Page 4: stamp.eps draws with a procedure of the header stamp.pro (given on
// that page, after l3backend's own header on page 1).
TEST_F(Figures, HeadersComeBeforeTheFigures) {
    std::vector<Box> bands;
    then([&] { platform::menu_command(main_window, command_last_page); });
    settle([&] { bands = ink_bands(client()); });
    run(figures_dvi());
    EXPECT_TRUE(host.boxes().empty());
    ASSERT_EQ(bands.size(), 1u);
    const int side = pixels_of_bp(72);
    EXPECT_EQ(bands[0].width(), side);
    EXPECT_NEAR(bands[0].ink, side * side / 2, side);  // the lower right half, filled
}

// stroke.eps paints half its frame, the frame's mitred corners and a line
// beyond its box. Page 1: drawn as it is, with clip, through a viewport
// without clip (all of it, placed by the viewport's corner) and with viewport
// and clip; page 2: turned, scaled, and mirrored with clip by graphicx's
// boxes. Each page against dvips at 300 dpi printed by Ghostscript, each
// figure in its place under the square rule at the top left corner.
// (dvipng places some figures a few pixels off, so dvips is the reference.)
TEST_F(Figures, FiguresPaintBeyondTheirBoxUnlessClippedAsDvipsPrintsThem) {
    if (std::system("command -v dvips >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dvips";
    constexpr double least_agreement = 0.97;
    // The rule and the page's figures.
    const std::size_t bands_on_page[] = {5, 4};
    set_profile("params", "17 1.0 1.0");  // Size 300dpi
    host.set_initial_client_size(1500, 1900);
    std::vector<platform::Surface> ours;
    settle([&] { ours.push_back(client()); });
    command(command_next);
    settle([&] { ours.push_back(client()); });
    const std::string dvi = FOLIOVUE_TEST_DATA "/figures/figclip.dvi";
    run(dvi);
    EXPECT_TRUE(host.boxes().empty());
    ASSERT_EQ(ours.size(), 2u);

    for (std::size_t page = 0; page < ours.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const std::string n = std::to_string(page + 1);
        const fs::path ps = temp_dir / "figclip.ps", png = temp_dir / "dvips.png";
        const std::string line = "cd '" FOLIOVUE_TEST_DATA "/figures' && dvips -q -D 300 -pp " +
                                 n + " -o '" + ps.string() + "' '" + dvi +
                                 "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r300 " +
                                 "-dGraphicsAlphaBits=4 -sOutputFile='" + png.string() + "' '" +
                                 ps.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(line.c_str()), 0);
        platform::Surface theirs;
        ASSERT_TRUE(platform::read_png(png.string(), theirs));

        EXPECT_GE(test_support::agreement(test_support::ink_of(ours[page]),
                                          test_support::ink_of(theirs)),
                  least_agreement);
        const std::vector<test_support::InkImage> our_bands = test_support::ink_bands(ours[page]);
        const std::vector<test_support::InkImage> their_bands = test_support::ink_bands(theirs);
        ASSERT_EQ(our_bands.size(), bands_on_page[page]);
        ASSERT_EQ(their_bands.size(), bands_on_page[page]);
        for (std::size_t i = 0; i < our_bands.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(our_bands[i].width, their_bands[i].width, size_tolerance);
            EXPECT_NEAR(our_bands[i].height, their_bands[i].height, size_tolerance);
            EXPECT_GE(test_support::agreement(our_bands[i], their_bands[i]), least_agreement);
        }
    }
}

}  // namespace
