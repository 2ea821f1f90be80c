// Colour specials: their parsing, the colour stack, and what the colour pages
// of a LaTeX document look like where it matters (the stored images of those
// pages are in the golden test).
#include "dvi/specials/colour_specials.h"

#include <gtest/gtest.h>

#include <string>

#include "dvi/document.h"
#include "dvi/render.h"
#include "platform/gdi.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "support/document_test.h"
#include "support/dvi_file.h"
#include "support/files.h"

namespace {

constexpr std::uint32_t red = 0xFF0000, green = 0x00FF00, yellow = 0xFFFF00, black = 0x000000;

TEST(ColourParsing, ModelsAndNamesGiveTheirScreenColours) {
    struct Case {
        const char* text;
        COLORREF expected;
    };
    const Case cases[] = {
        {"rgb 1 0 0", RGB(255, 0, 0)},
        {"rgb 0 0.50195 0", RGB(0, 128, 0)},
        {"cmyk 0 0 1 0", RGB(255, 255, 0)},
        {"cmyk 0 0 0 1", RGB(0, 0, 0)},
        {"cmyk 0.5 0 0 0.75", RGB(0, 64, 64)},  // c + k is cut at 1
        {"gray 0.5", RGB(128, 128, 128)},
        {"gray 1", RGB(255, 255, 255)},
        {"hsb 0 1 1", RGB(255, 0, 0)},
        {"hsb 0.333333 1 1", RGB(0, 255, 0)},
        {"hsb 1 1 1", RGB(255, 0, 0)},  // hue 1 is hue 0
        {"hsb 0.5 0 0.5", RGB(128, 128, 128)},
        {"rgb 2 -1 0.5", RGB(255, 0, 128)},  // clamped to 0..1
        {"  rgb\t0 0   1 ", RGB(0, 0, 255)},
        {"Red", RGB(255, 0, 0)},
        {"Yellow", RGB(255, 255, 0)},
        {"Black", RGB(0, 0, 0)},
        {"Gray", RGB(128, 128, 128)},
    };
    for (const Case& c : cases) {
        COLORREF colour = 0x12345678;
        EXPECT_TRUE(parse_colour(c.text, &colour)) << c.text;
        EXPECT_EQ(colour, c.expected) << c.text;
    }
}

TEST(ColourParsing, MalformedColoursAreRefused) {
    for (const char* text :
         {"", "rgb", "rgb 1 0", "rgb 1 0 0 0", "cmyk 0 0 1", "gray", "gray x", "gray 0.5.5",
          "rgb nan 0 0", "rgb inf 0 0", "red", "NoSuchColour", "lab 1 0 0", "rgb 1,0,0"}) {
        COLORREF colour = 0;
        EXPECT_FALSE(parse_colour(text, &colour)) << '"' << text << '"';
    }
}

TEST(ColourSpecials, PushPopSetAndBackground) {
    page_colour_state state;
    EXPECT_EQ(apply_colour_special("color push rgb 1 0 0", state), special_use::applied);
    EXPECT_EQ(apply_colour_special("color push Blue", state), special_use::applied);
    EXPECT_EQ(state.stack.top(), RGB(0, 0, 255));
    EXPECT_EQ(apply_colour_special("color pop", state), special_use::applied);
    EXPECT_EQ(state.stack.top(), RGB(255, 0, 0));
    // A plain colour starts the stack afresh.
    EXPECT_EQ(apply_colour_special("color push gray 0", state), special_use::applied);
    EXPECT_EQ(apply_colour_special("color cmyk 0 1 0 0", state), special_use::applied);
    EXPECT_EQ(apply_colour_special("color pop", state), special_use::applied);
    EXPECT_TRUE(state.stack.empty());
    EXPECT_EQ(apply_colour_special("background gray 0.5", state), special_use::applied);
    EXPECT_TRUE(state.has_background);
    EXPECT_EQ(state.background, RGB(128, 128, 128));

    for (const char* text : {"color pop", "color push", "color push rgb 1", "color pop now",
                             "background", "background Nothing", "color"}) {
        page_colour_state fresh;
        EXPECT_EQ(apply_colour_special(text, fresh), special_use::malformed) << text;
        EXPECT_TRUE(fresh.stack.empty());
        EXPECT_FALSE(fresh.has_background);
    }
    for (const char* text : {"", "colorful", "ps: 1 0 0 setrgbcolor", "html:<a name=\"x\">",
                             "header=l3backend-dvips.pro"}) {
        page_colour_state fresh;
        EXPECT_EQ(apply_colour_special(text, fresh), special_use::other) << text;
    }
}

// Ten thousand pushes: the stack keeps a bounded depth, counts the rest, and
// the pops that match them come back down to the colours it kept.
TEST(ColourSpecials, DeepNestingIsBoundedAndBalanced) {
    page_colour_state state;
    constexpr int pushes = 10000;
    int refused = 0;
    for (int i = 0; i < pushes; ++i) {
        const std::string text = i % 2 ? "color push rgb 1 0 0" : "color push rgb 0 0 1";
        if (apply_colour_special(text, state) == special_use::malformed) ++refused;
    }
    EXPECT_EQ(refused, pushes - static_cast<int>(colour_stack::max_depth));
    for (int i = 0; i < pushes - 1; ++i)
        ASSERT_EQ(apply_colour_special("color pop", state), special_use::applied);
    EXPECT_EQ(state.stack.top(), RGB(0, 0, 255));
    EXPECT_EQ(apply_colour_special("color pop", state), special_use::applied);
    EXPECT_TRUE(state.stack.empty());
}

class ColourPageTest : public test_support::DocumentTest<> {
protected:
    int count(const test_support::Canvas& canvas, std::uint32_t pixel) const {
        int n = 0;
        for (std::uint32_t p : canvas.surface.rgb()) n += p == pixel;
        return n;
    }

    const std::string colour_dvi = std::string(FOLIOVUE_TEST_DATA) + "/latex/colour.dvi";
};

TEST_F(ColourPageTest, RedTextIsRedAndTheYellowBoxLiesUnderBlackGlyphs) {
    test_support::Canvas canvas(800, 1100);
    open(colour_dvi);
    const HBRUSH brush = text_brush;
    const std::size_t objects = platform::live_gdi_objects();
    ASSERT_EQ(render_page(0), 0);
    // The drawing objects of the paint are back as they were, and no more are left.
    EXPECT_EQ(text_brush, brush);
    EXPECT_EQ(platform::live_gdi_objects(), objects);
    EXPECT_GT(count(canvas, red), 100);
    // The box's extent, and black ink inside it: the words were set over it.
    int left = canvas.surface.width, right = -1, top = canvas.surface.height, bottom = -1;
    for (int y = 0; y < canvas.surface.height; ++y)
        for (int x = 0; x < canvas.surface.width; ++x)
            if (canvas.surface.at(x, y) == yellow) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LT(left, right);
    EXPECT_GT((right - left) * (bottom - top), 500);  // a box, not a few glyph pixels
    int black_inside = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) black_inside += canvas.surface.at(x, y) == black;
    EXPECT_GT(black_inside, 50);
}

TEST_F(ColourPageTest, TheColourStackAndThePageColourCarryAcrossPages) {
    test_support::Canvas canvas(800, 1100);
    open(colour_dvi);
    // Drawn out of order: each page starts from what the pages before it left.
    ASSERT_EQ(render_page(1), 0);
    EXPECT_GT(count(canvas, red), 100);
    EXPECT_GT(count(canvas, green), 10);
    EXPECT_EQ(count(canvas, black), 0);
    ASSERT_EQ(render_page(2), 0);
    EXPECT_EQ(canvas.surface.at(0, 0), yellow);
    EXPECT_GT(count(canvas, black), 100);
    ASSERT_EQ(render_page(0), 0);
    EXPECT_EQ(canvas.surface.at(0, 0), 0xFFFFFFu);
    EXPECT_TRUE(host.boxes().empty());
}

// A page of specials built by hand: each entry becomes one xxx1 command.
std::string build_with_specials(const std::vector<std::string>& specials, int pages = 1) {
    test_dvi::DviPlan plan;
    plan.pages = pages;
    for (const std::string& special : specials) {
        plan.page_body.push_back(239);
        plan.page_body.push_back(static_cast<std::uint8_t>(special.size()));
        plan.page_body.insert(plan.page_body.end(), special.begin(), special.end());
        // A rule after each, drawn in the colour then in force.
        for (int byte : {137, 0, 1, 0, 0, 0, 1, 0, 0})
            plan.page_body.push_back(static_cast<std::uint8_t>(byte));
    }
    static int serial = 0;
    return test_support::write_file("colour-" + std::to_string(serial++) + ".dvi",
                                    test_dvi::build_dvi(plan).data);
}

TEST_F(ColourPageTest, UnusableColourSpecialsAreSkippedWithOneWarningPerDocument) {
    const std::string path =
        build_with_specials({"color push rgb 1 0", "color push Nonsense", "color pop", "color pop",
                             "background", "color push rgb 0 1 0"},
                            3);
    warnings_suppressed = 0;
    test_support::Canvas canvas(800, 1100);
    open(path);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_NE(host.boxes()[0].text.find("color push rgb 1 0"), std::string::npos)
        << host.boxes()[0].text;
    for (int page = 0; page < page_count; ++page) ASSERT_EQ(render_page(page), 0);
    EXPECT_EQ(host.boxes().size(), 1u);
    EXPECT_GT(count(canvas, green), 0);
    close_document();

    // With Warnings off (the start-up setting) nothing is shown at all.
    warnings_suppressed = 1;
    host.clear_log();
    open(path);
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(ColourPageTest, TenThousandPushesWithoutAPopOnEveryPage) {
    std::vector<std::string> specials(10000, "color push rgb 1 0 0");
    const std::string path = build_with_specials(specials, 3);
    test_support::Canvas canvas(800, 1100);
    open(path);
    for (int page = 0; page < page_count; ++page) ASSERT_EQ(render_page(page), 0);
    EXPECT_GT(count(canvas, red), 0);
}

}  // namespace
