// Where smooth text finds its fonts: k times the Size's directory, else the
// nearest one with a warning, else one bit per pixel with one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/smoothing.h"
#include "dvi/document.h"
#include "dvi/render.h"
#include "fonts/shrunk_glyphs.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace {

namespace fs = std::filesystem;

class SmoothFonts : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::start_fresh(host);
        clear_shrunk_glyphs();
        warnings_suppressed = 0;
        tree = fs::temp_directory_path() / ("foliovue-smooth-" + std::to_string(getpid()));
        fs::remove_all(tree);
        fs::create_directories(tree / "100");
        const fs::path fixtures = fs::path(FOLIOVUE_TEST_DATA) / "fixtures" / "pk";
        for (const auto& file : fs::directory_iterator(fixtures / "100"))
            fs::copy_file(file.path(), tree / "100" / file.path().filename());
        std::snprintf(font_path, sizeof font_path, "%s/", tree.string().c_str());
        from_fixtures = fixtures;
    }
    void TearDown() override {
        close_document();
        clear_shrunk_glyphs();
        platform::set_host(nullptr);
        fs::remove_all(tree);
    }
    void add_directory(const char* directory) {
        fs::create_directories(tree / directory);
        for (const auto& file : fs::directory_iterator(from_fixtures / directory))
            fs::copy_file(file.path(), tree / directory / file.path().filename());
    }
    void add_font(const char* directory, const char* name) {
        fs::create_directories(tree / directory);
        fs::copy_file(from_fixtures / directory / (std::string(name) + ".pk"),
                      tree / directory / (std::string(name) + ".pk"));
    }
    // The first page of basic.dvi at a Size (100dpi unless told), smooth at
    // factor k (0: off).
    std::vector<std::uint32_t> draw(int16 k, int16 size = default_resolution_index) {
        font_resolution = resolution_table[size];
        test_support::Canvas canvas(800, 1100);
        test_support::frame_page_at_one_inch_margins();
        smooth_text = k != 0;
        smooth_factor_choice = k;
        const std::string path = std::string(FOLIOVUE_TEST_DATA) + "/fixtures/dvi/basic.dvi";
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        EXPECT_EQ(open_document(dvi_path), 0);
        EXPECT_EQ(render_page(0), 0);
        close_document();
        return canvas.surface.rgb();
    }
    std::vector<std::string> box_texts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.boxes()) texts.push_back(box.text);
        return texts;
    }

    platform::HeadlessHost host;
    fs::path tree;
    fs::path from_fixtures;
};

TEST_F(SmoothFonts, WithoutFontsAtAHigherResolutionThePageIsTheOneBitPage) {
    const std::vector<std::uint32_t> one_bit = draw(0);
    EXPECT_EQ(draw(3), one_bit);
    EXPECT_EQ(draw(3), one_bit);
    const std::vector<std::string> expected = {
        "Smooth text: no font file for [cmbx10] near 300 dpi\n---drawing such fonts one bit per "
        "pixel\nIgnore further warnings?"};
    EXPECT_EQ(box_texts(), expected);
}

// cmr10 only at 329 dpi, the next directory but one: it is shrunk from there,
// and that is said once.
TEST_F(SmoothFonts, TheNearestDirectoryServesWithAWarning) {
    add_font("329", "cmr10");
    const std::vector<std::uint32_t> one_bit = draw(0);
    EXPECT_NE(draw(3), one_bit);
    draw(3);
    const std::string shrunk = "Smooth text: font file [cmr10] not found at 300 dpi\n---shrinking [" +
                               (tree / "329" / "cmr10.pk").string() + "] by 3 instead\nIgnore further warnings?";
    const std::vector<std::string> texts = box_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(std::find(texts.begin(), texts.end(), shrunk), texts.end());
}

// The factor's own directory serves without a word.
TEST_F(SmoothFonts, TheFactorsOwnDirectoryServesSilently) {
    for (const char* name : {"cmr10", "cmr7", "cmr5", "cmmi10", "cmmi7", "cmsy10", "cmsy7",
                             "cmex10", "cmbx10", "cmtt10", "cmsl10", "cmti10"})
        add_font("400", name);
    const std::vector<std::uint32_t> one_bit = draw(0);
    EXPECT_NE(draw(4), one_bit);
    EXPECT_TRUE(host.boxes().empty());
}

// Three times 40 dpi is the table's 120.6 dpi, directory 121: the
// directory of that resolution, taken without a word.
TEST_F(SmoothFonts, TheTablesDirectoryOfTheResolutionServesSilently) {
    add_directory("40");
    add_directory("121");
    const std::vector<std::uint32_t> one_bit = draw(0, 0);
    EXPECT_NE(draw(3, 0), one_bit);
    EXPECT_TRUE(host.boxes().empty());
}

}  // namespace
