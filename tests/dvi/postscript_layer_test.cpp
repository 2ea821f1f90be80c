// Pages with PostScript pictures (tests/data/pictures/pictures.tex: TikZ,
// pgfplots, circuitikz, PSTricks), drawn with their PostScript layer under
// the glyphs: against stored images, against dvips + Ghostscript of the
// same source, and with hostile PostScript that must stay inside its page.
// FOLIOVUE_UPDATE_GOLDEN=1 writes the stored images anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/smoothing.h"
#include "dvi/document.h"
#include "dvi/figures.h"
#include "dvi/render.h"
#include "fonts/tex_fonts.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/image/png_reader.h"
#include "platform/image/png_writer.h"
#include "support/canvas.h"
#include "support/dvi_file.h"
#include "support/files.h"
#include "support/fresh_start.h"
#include "support/tex_installation.h"

namespace {

constexpr int16 size_100dpi = 10;
constexpr int16 size_300dpi = 17;
constexpr int layer_time_limit_ms = 2000;
constexpr int picture_pages = 5;
// Ghostscript of another version may place an edge pixel otherwise.
constexpr double golden_tolerance = 0.005;
constexpr double peer_score = 0.97;
const std::string pictures_dir = std::string(FOLIOVUE_TEST_DATA) + "/pictures/";

bool have(const char* command) {
    return std::system((std::string("command -v ") + command + " >/dev/null 2>&1").c_str()) == 0;
}

bool inked(std::uint32_t p) {
    return (p >> 16 & 0xFF) < 240 || (p >> 8 & 0xFF) < 240 || (p & 0xFF) < 240;
}

// The share of a's ink that has ink of b within one pixel, b shifted by (dx, dy).
double ink_within_one_pixel(const platform::Surface& a, const platform::Surface& b, int dx, int dy) {
    long long ink = 0, matched = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!inked(a.at(x, y))) continue;
            ++ink;
            bool near = false;
            for (int j = -1; j <= 1 && !near; ++j)
                for (int i = -1; i <= 1 && !near; ++i) {
                    const int bx = x + i + dx, by = y + j + dy;
                    near = bx >= 0 && by >= 0 && bx < b.width && by < b.height && inked(b.at(bx, by));
                }
            matched += near;
        }
    return ink == 0 ? 0 : static_cast<double>(matched) / static_cast<double>(ink);
}

class PictureLayer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!have("gs")) GTEST_SKIP() << "no Ghostscript";
        if (!test_support::have_tex_installation() ||
            std::system("kpsewhich tex.pro >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no TeX installation with dvips's prologues";
        cache.emplace("postscript-layer");
        start_tex_fonts("/proc/self/exe");
        test_support::start_fresh(host);
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
        figure_time_limit_ms = layer_time_limit_ms;
    }
    void TearDown() override {
        close_document();
        platform::set_host(nullptr);
        cache.reset();
    }

    void open(const std::string& path, int16 size) {
        resolution_index = size;
        font_resolution = resolution_table[size];
        test_support::frame_page_at_one_inch_margins();
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        ASSERT_EQ(open_document(dvi_path), 0);
    }

    platform::HeadlessHost host;
    std::optional<test_support::ScratchTexCache> cache;
};

class PictureGolden : public PictureLayer, public ::testing::WithParamInterface<int> {};

TEST_P(PictureGolden, PageMatchesTheStoredImage) {
    const int page = GetParam();
    test_support::Canvas canvas(800, 1100);
    ASSERT_NO_FATAL_FAILURE(open(pictures_dir + "pictures.dvi", size_100dpi));
    ASSERT_EQ(render_page(page), 0);
    const std::string golden = std::string(FOLIOVUE_TEST_DATA) + "/golden/pictures-" +
                               std::to_string(page + 1) + "-100dpi.png";
    const char* update = std::getenv("FOLIOVUE_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        ASSERT_TRUE(platform::write_png(canvas.surface, golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    platform::Surface stored;
    ASSERT_TRUE(platform::read_png(golden, stored)) << golden << " is missing";
    ASSERT_EQ(stored.width, canvas.surface.width);
    ASSERT_EQ(stored.height, canvas.surface.height);
    long long ink = 0, differing = 0;
    for (int y = 0; y < stored.height; ++y)
        for (int x = 0; x < stored.width; ++x) {
            ink += inked(stored.at(x, y));
            differing += stored.at(x, y) != canvas.surface.at(x, y);
        }
    ASSERT_GT(ink, 0);
    EXPECT_LE(static_cast<double>(differing), golden_tolerance * static_cast<double>(ink));
}

INSTANTIATE_TEST_SUITE_P(EachKindOfPicture, PictureGolden, ::testing::Range(0, picture_pages));

// The page as dvips prints it: the source compiled here, dvips -D 300 and
// Ghostscript at 300 dpi without anti-aliasing, against our page at Size
// 300dpi with the DVI origin one inch in, as on paper. Every part of the
// pictures and their labels must be where dvips puts it, within a pixel.
TEST_F(PictureLayer, PagesMatchDvipsAndGhostscriptWithinAPixel) {
    if (!have("latex") || !have("dvips")) GTEST_SKIP() << "no latex or dvips";
    test_support::TempDir temp;
    const std::string line =
        "cd '" + temp.path() + "' && cp '" + pictures_dir + "pictures.tex' . && latex " +
        "-interaction=nonstopmode pictures.tex >/dev/null 2>&1 && dvips -q -D 300 -o p.ps " +
        "pictures.dvi >/dev/null 2>&1 && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r300 " +
        "-dTextAlphaBits=1 -dGraphicsAlphaBits=1 -sOutputFile=ref%d.png p.ps >/dev/null 2>&1";
    if (std::system(line.c_str()) != 0) GTEST_SKIP() << "pictures.tex does not compile here";
    const int width = 2550, height = 3300, inch = 300;
    for (int page = 0; page < picture_pages; ++page) {
        SCOPED_TRACE(page + 1);
        platform::Surface theirs;
        ASSERT_TRUE(platform::read_png(temp.path() + "ref" + std::to_string(page + 1) + ".png", theirs));
        test_support::Canvas canvas(width, height);
        ASSERT_NO_FATAL_FAILURE(open(temp.path() + "pictures.dvi", size_300dpi));
        // The DVI origin one inch from the client's top left corner.
        origin_x = inch;
        origin_y = inch + page_height_px - height;
        ASSERT_EQ(render_page(page), 0);
        EXPECT_GE(ink_within_one_pixel(canvas.surface, theirs, 0, 0), peer_score);
        EXPECT_GE(ink_within_one_pixel(theirs, canvas.surface, 0, 0), peer_score);
        close_document();
    }
}

// A page of text alone in the same document runs no Ghostscript: it is
// drawn as before, exactly.
TEST_F(PictureLayer, APageWithoutPostScriptIsDrawnAsWithoutTheLayer) {
    test_support::Canvas with(800, 1100);
    ASSERT_NO_FATAL_FAILURE(open(pictures_dir + "pictures.dvi", size_100dpi));
    ASSERT_EQ(render_page(picture_pages), 0);
    const std::vector<std::uint32_t> drawn = with.surface.rgb();
    close_document();
    test_support::keep_tex_installation_out();
    test_support::Canvas without(800, 1100);
    ASSERT_NO_FATAL_FAILURE(open(pictures_dir + "pictures.dvi", size_100dpi));
    ASSERT_EQ(render_page(picture_pages), 0);
    EXPECT_EQ(without.surface.rgb(), drawn);
}

// ---- Hostile PostScript ------------------------------------------------------

struct Hostile {
    const char* name;
    std::string special;  // %s: the scratch folder
};

void xxx(std::vector<std::uint8_t>& body, const std::string& text) {
    body.push_back(242);  // xxx4
    const auto n = static_cast<std::uint32_t>(text.size());
    for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<std::uint8_t>(n >> shift));
    body.insert(body.end(), text.begin(), text.end());
}

// A page of the special, a harmless one that gives the page its layer, and
// one rule, an inch square at the origin.
std::vector<std::uint8_t> page_with(const std::string& special) {
    std::vector<std::uint8_t> body;
    xxx(body, special);
    xxx(body, "ps: newpath");
    body.push_back(137);  // put_rule, 72.27pt x 72.27pt
    for (int i = 0; i < 2; ++i)
        for (std::uint8_t b : {0x00, 0x48, 0x44, 0x8F}) body.push_back(b);
    return body;
}

std::string replaced(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find("%s")) != std::string::npos;) text.replace(at, 2, folder);
    return text;
}

class HostilePostScript : public PictureLayer, public ::testing::WithParamInterface<Hostile> {};

// Nothing outside the page is read into it or written; the page keeps its
// rule and says once that its PostScript failed.
TEST_P(HostilePostScript, StaysInsideItsPageAndTheRuleIsDrawn) {
    test_support::TempDir temp;
    const std::string folder = temp.path();
    temp.write_text("secret.txt", "SECRET SECRET SECRET");
    temp.write_text("victim.txt", "keep me");
    // A header that would blacken the whole paper, named by its full path.
    temp.write_text("black.pro", "0 0 moveto 612 0 rlineto 0 792 rlineto -612 0 rlineto fill\n");
    test_dvi::DviPlan plan;
    plan.page_body = page_with(replaced(GetParam().special, folder));
    const std::string dvi = temp.write("hostile.dvi", test_dvi::build_dvi(plan).data);
    warnings_suppressed = 0;
    test_support::Canvas canvas(800, 1100);
    ASSERT_NO_FATAL_FAILURE(open(dvi, size_100dpi));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(render_page(0), 0);
    const auto first = std::chrono::steady_clock::now() - start;
    // The rule: an inch square from the origin, and nothing else.
    const int rule_side = 101;
    const int origin_row = client_height - (page_height_px - origin_y);
    long long outside = 0;
    for (int y = 0; y < 1100; ++y)
        for (int x = 0; x < 800; ++x) {
            const bool in_rule = x >= origin_x && x <= origin_x + rule_side &&
                                 y >= origin_row - rule_side && y <= origin_row;
            if (!in_rule) outside += inked(canvas.surface.at(x, y));
        }
    EXPECT_TRUE(canvas.inked(origin_x + 50, origin_row - 50));
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "written.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "piped.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder + "victim.txt"));
    // Drawn again at another Size, a failed page is not run again.
    const std::size_t boxes = host.boxes().size();
    EXPECT_LE(boxes, 1u);
    resolution_index = size_300dpi;
    font_resolution = resolution_table[size_300dpi];
    const auto again = std::chrono::steady_clock::now();
    ASSERT_EQ(render_page(0), 0);
    if (boxes == 1) {
        EXPECT_NE(host.boxes()[0].text.find("page 1"), std::string::npos) << host.boxes()[0].text;
        EXPECT_LT(std::chrono::steady_clock::now() - again, first);
    }
    EXPECT_EQ(host.boxes().size(), boxes);
}

// The page is read once for its PostScript before it is drawn: its error
// (here a font it never defined) is told once, by the drawing.
TEST_F(PictureLayer, ABrokenPageWithPostScriptTellsItsErrorOnce) {
    test_support::TempDir temp;
    test_dvi::DviPlan plan;
    plan.page_body = page_with("ps: newpath");
    plan.page_body.push_back(171 + 5);  // fnt_num_5, never defined
    const std::string dvi = temp.write("broken.dvi", test_dvi::build_dvi(plan).data);
    test_support::Canvas canvas(800, 1100);
    ASSERT_NO_FATAL_FAILURE(open(dvi, size_100dpi));
    EXPECT_EQ(render_page(0), 1);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_NE(host.boxes()[0].text.find("font 5 undefined"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Attacks, HostilePostScript,
    ::testing::Values(
        Hostile{"ReadAFileOntoThePage",
                "ps: /Courier findfont 40 scalefont setfont 0 0 moveto "
                "(%ssecret.txt) (r) file 20 string readstring pop show"},
        Hostile{"WriteAFile", "ps: (%swritten.txt) (w) file dup (x) writestring closefile"},
        Hostile{"Pipe", "ps: (%pipe%touch %spiped.txt) (w) file closefile"},
        Hostile{"DeleteAFile", "ps: (%svictim.txt) deletefile"},
        Hostile{"LoopForever", "ps: { 1 pop } loop"},
        Hostile{"HeaderByItsFullPath", "header=%sblack.pro"},
        Hostile{"LiteralHeaderLoops", "! { 1 pop } loop"}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return info.param.name; });

}  // namespace
