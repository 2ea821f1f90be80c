// Turned, scaled and mirrored boxes of graphicx applied to the page: the
// turned copies of a line against the upright line's pixels turned, a scaled
// line against the same words in the font scaled to that size, rules through
// each transformation, and the specials that are malformed, nested too deep
// or left open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/smoothing.h"
#include "dvi/document.h"
#include "dvi/document_reload.h"
#include "dvi/page_text.h"
#include "dvi/render.h"
#include "dvi/transforms.h"
#include "platform/gdi.h"
#include "support/document_test.h"
#include "support/dvi_file.h"
#include "support/files.h"

namespace {

const std::string transforms_dvi = std::string(FOLIOVUE_TEST_DATA) + "/transforms/transforms.dvi";
constexpr int16 size_300dpi = 17;

// Inked pixels of a part of the page, cut to their bounding box.
struct ink_image {
    int width = 0, height = 0;
    std::vector<bool> ink;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && ink[y * width + x];
    }
};

struct region {
    int left, top, right, bottom;  // right and bottom exclusive
};

// The window's region of a region of the page at Size 100dpi measured from
// the DVI origin, at a Size `factor` times that: the origin lies at (100, 100).
region at_size(region r, int factor) {
    auto f = [factor](int p) { return 100 + factor * p; };
    return {f(r.left), f(r.top), f(r.right), f(r.bottom)};
}

ink_image cut(const test_support::Canvas& canvas, region r) {
    r.left = std::max(r.left, 0), r.top = std::max(r.top, 0);
    r.right = std::min(r.right, canvas.surface.width);
    r.bottom = std::min(r.bottom, canvas.surface.height);
    int left = r.right, top = r.bottom, right = r.left - 1, bottom = r.top - 1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (canvas.inked(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ink_image out;
    if (right < left) return out;
    out.width = right - left + 1, out.height = bottom - top + 1;
    out.ink.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) out.ink[(y - top) * out.width + (x - left)] = canvas.inked(x, y);
    return out;
}

// The image turned or mirrored: `to` gives, for a pixel (x, y) of an image
// w x h, its place in the result.
using pixel_move = std::function<void(int x, int y, int w, int h, int* tx, int* ty)>;
ink_image moved(const ink_image& in, bool swaps_sides, const pixel_move& to) {
    ink_image out;
    out.width = swaps_sides ? in.height : in.width;
    out.height = swaps_sides ? in.width : in.height;
    out.ink.resize(in.ink.size());
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            int tx, ty;
            to(x, y, in.width, in.height, &tx, &ty);
            out.ink[ty * out.width + tx] = in.at(x, y);
        }
    return out;
}

// Pixels of one image with no inked pixel of the other within one pixel.
int far_pixels(const ink_image& a, const ink_image& b) {
    int far = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!a.at(x, y)) continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = b.at(x + dx, y + dy);
            if (!near) ++far;
        }
    return far;
}

void expect_within_one_pixel(const ink_image& got, const ink_image& wanted) {
    ASSERT_GT(wanted.width, 0);
    EXPECT_NEAR(got.width, wanted.width, 1);
    EXPECT_NEAR(got.height, wanted.height, 1);
    EXPECT_EQ(far_pixels(got, wanted), 0);
    EXPECT_EQ(far_pixels(wanted, got), 0);
}

class TransformPageTest : public test_support::DocumentTest<> {
protected:
    // Page `page` (from 0) of the fixture at a Size, on the canvas made last
    // (large enough for the whole page there).
    void draw(int page, int16 size = default_resolution_index) {
        resolution_index = size;
        font_resolution = resolution_table[size];
        open(transforms_dvi);
        ASSERT_EQ(render_page(page), 0);
    }
};

struct turned_copy {
    const char* name;
    region where;
    bool swaps_sides;
    pixel_move to;
};

// Page 1: the line with its rules upright, then turned by 90, 180 and 270
// degrees (counterclockwise) and mirrored.
const region upright_line{0, 0, 800, 150};
const turned_copy turned_copies[] = {
    {"90", {150, 200, 260, 350}, true,
     [](int x, int y, int w, int, int* tx, int* ty) { *tx = y, *ty = w - 1 - x; }},
    {"180", {260, 300, 420, 360}, false,
     [](int x, int y, int w, int h, int* tx, int* ty) { *tx = w - 1 - x, *ty = h - 1 - y; }},
    {"270", {420, 300, 500, 440}, true,
     [](int x, int y, int, int h, int* tx, int* ty) { *tx = h - 1 - y, *ty = x; }},
    {"mirrored", {0, 480, 800, 560}, false,
     [](int x, int y, int w, int, int* tx, int* ty) { *tx = w - 1 - x, *ty = y; }},
};

TEST_F(TransformPageTest, TurnedAndMirroredLinesAreTheUprightLineTurned) {
    for (const auto& [size, factor] : {std::pair<int16, int>{default_resolution_index, 1},
                                       std::pair<int16, int>{size_300dpi, 3}}) {
        test_support::Canvas canvas(800 * factor, 1100 * factor);
        ASSERT_NO_FATAL_FAILURE(draw(0, size));
        const ink_image upright = cut(canvas, at_size(upright_line, factor));
        for (const turned_copy& t : turned_copies) {
            SCOPED_TRACE(std::string(t.name) + " at factor " + std::to_string(factor));
            expect_within_one_pixel(cut(canvas, at_size(t.where, factor)),
                                    moved(upright, t.swaps_sides, t.to));
        }
        close_document();
    }
    EXPECT_TRUE(host.boxes().empty());
}

// Page 2: \scalebox{2} of words and a rule, then the same words in cmr10
// scaled 2000 and the rule twice as large.
TEST_F(TransformPageTest, ScaledWordsAreTheWordsInTheFontScaledAlike) {
    for (const auto& [size, factor] : {std::pair<int16, int>{default_resolution_index, 1},
                                       std::pair<int16, int>{size_300dpi, 3}}) {
        SCOPED_TRACE(factor);
        test_support::Canvas canvas(800 * factor, 1100 * factor);
        ASSERT_NO_FATAL_FAILURE(draw(1, size));
        const ink_image scaled = cut(canvas, at_size({0, 0, 800, 150}, factor));
        const ink_image set_large = cut(canvas, at_size({0, 150, 800, 300}, factor));
        expect_within_one_pixel(scaled, set_large);
        close_document();
    }
}

// Drawing stops at the client's right edge, left of where the turned line's
// glyphs would stand upright: they are drawn all the same, as on a wider one.
TEST_F(TransformPageTest, TurnedGlyphsAreDrawnWhereTheirTurnedBoxesLie) {
    constexpr int narrow = 560;  // through the glyphs turned by 270 degrees
    test_support::Canvas wide(800, 1100);
    ASSERT_NO_FATAL_FAILURE(draw(0));
    const region turned_270 = at_size({420, 300, 500, 440}, 1);
    const ink_image seen_wide = cut(wide, turned_270);
    close_document();
    test_support::Canvas canvas(narrow, 1100);
    ASSERT_NO_FATAL_FAILURE(draw(0));
    const ink_image seen = cut(canvas, turned_270);
    ASSERT_GT(seen_wide.width, 0);
    EXPECT_EQ(seen.width, seen_wide.width);
    EXPECT_EQ(seen.height, seen_wide.height);
    EXPECT_EQ(seen.ink, seen_wide.ink);
}

// Page 4 ends inside two rotations: the next page drawn is drawn as ever.
TEST_F(TransformPageTest, APageEndingInsideATransformationLeavesNothingBehind) {
    test_support::Canvas fresh(800, 1100);
    ASSERT_NO_FATAL_FAILURE(draw(0));
    const std::vector<std::string> first = fresh.ink();
    close_document();
    test_support::Canvas canvas(800, 1100);
    ASSERT_NO_FATAL_FAILURE(draw(3));
    ASSERT_EQ(render_page(0), 0);
    EXPECT_EQ(canvas.ink(), first);
}

// The page's text comes in the order TeX set it, turned or not.
TEST_F(TransformPageTest, TurnedTextReadsInTheOrderItWasSet) {
    test_support::Canvas canvas(800, 1100);
    ASSERT_NO_FATAL_FAILURE(draw(0));
    document_open = 1;
    page_text text;
    ASSERT_TRUE(read_page_text(0, text));
    const std::string s = text_string(text);
    std::size_t at = 0;
    for (int copy = 0; copy < 5; ++copy) {
        at = s.find("Turn fig 1", at);
        ASSERT_NE(at, std::string::npos) << "[" << s << "]";
        ++at;
    }
}

// Warnings, once per document: the malformed rotation, the nesting beyond the
// limit, the raw PostScript. The page is drawn, the words around the
// malformed box upright on their line.
// Other PostScript ("(raw) show") is no transformation: it belongs to the
// page's PostScript layer, which needs dvips's prologues of the TeX
// installation, kept out here.
TEST_F(TransformPageTest, MalformedDeepAndRawSpecialsAreReportedOnceAndDrawnUpright) {
    warnings_suppressed = 0;
    test_support::Canvas canvas(800, 1100);
    ASSERT_NO_FATAL_FAILURE(draw(3));
    ASSERT_EQ(host.boxes().size(), 3u);
    EXPECT_NE(host.boxes()[0].text.find("ninety neg"), std::string::npos)
        << host.boxes()[0].text;
    EXPECT_NE(host.boxes()[1].text.find(std::to_string(max_transform_depth)), std::string::npos)
        << host.boxes()[1].text;
    EXPECT_NE(host.boxes()[2].text.find("PostScript pictures are not drawn"), std::string::npos)
        << host.boxes()[2].text;
    ASSERT_EQ(render_page(3), 0);
    EXPECT_EQ(host.boxes().size(), 3u);
    // "Before broken after." is one line of ink, no taller than a line.
    const ink_image first_line = cut(canvas, at_size({0, 60, 800, 95}, 1));
    EXPECT_LE(first_line.height, 20);
    EXPECT_GT(first_line.width, 100);
}

// A box scaled by 2 makes cmr10 at 20pt for itself; the document's next
// version sets that font of its own, takes the record over and draws with it.
TEST_F(TransformPageTest, AFontAScaledBoxMadeServesTheNextVersionAsItsOwn) {
    const std::string scalebox = std::string(FOLIOVUE_TEST_DATA) + "/transforms/scalebox.dvi";
    const std::string path = test_support::write_file("story.dvi", test_support::read_bytes(scalebox));
    test_support::Canvas canvas(800, 1100);
    open(path);
    ASSERT_EQ(render_page(0), 0);
    test_support::write_file("story.dvi", test_support::read_bytes(transforms_dvi));
    std::string failure;
    ASSERT_EQ(load_new_version(path.c_str(), failure), 0) << failure;
    ASSERT_EQ(render_page(1), 0);
    EXPECT_TRUE(host.boxes().empty());
}

// ---- Rules through each transformation, on hand-made pages -------------------

void special(std::vector<std::uint8_t>& body, const std::string& text) {
    body.push_back(239);  // xxx1
    body.push_back(static_cast<std::uint8_t>(text.size()));
    body.insert(body.end(), text.begin(), text.end());
}

void put_u32(std::vector<std::uint8_t>& body, std::int32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        body.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
}

void put_rule(std::vector<std::uint8_t>& body, std::int32_t a, std::int32_t b) {
    body.push_back(137);
    put_u32(body, a);
    put_u32(body, b);
}

const std::string rotate_90 =
    "ps: gsave currentpoint currentpoint translate 90 neg rotate neg exch neg exch translate";
const std::string restore = "ps: currentpoint grestore moveto";

std::string rotation(int degrees) {
    return "ps: gsave currentpoint currentpoint translate " + std::to_string(degrees) +
           " neg rotate neg exch neg exch translate";
}
std::string scaling(const char* x, const char* y) {
    return std::string("ps: currentpoint currentpoint translate ") + x + " " + y +
           " scale neg exch neg exch translate";
}
std::string unscaling(const char* x, const char* y) {
    return std::string("ps: currentpoint currentpoint translate 1 ") + x + " div 1 " + y +
           " div scale neg exch neg exch translate";
}

class TransformRuleTest : public test_support::DocumentTest<> {
protected:
    // DVI units of `pixels` at Size 100dpi, a little less so that the rule
    // has exactly that many pixels.
    std::int32_t units(int pixels) const { return static_cast<std::int32_t>(pixels / dvi_conv()); }
    static double dvi_conv() {
        // 1 sp at 100.4 dpi (resolution 502) in screen pixels, as the document sets conv.
        return 100.4 / 72.27 / 65536.0;
    }
    // The page of `body`, on the canvas made last.
    void draw_body(const std::vector<std::uint8_t>& body) {
        test_dvi::DviPlan plan;
        plan.page_body = body;
        static int serial = 0;
        open(test_support::write_file("transform-" + std::to_string(serial++) + ".dvi",
                                      test_dvi::build_dvi(plan).data));
        ASSERT_EQ(render_page(0), 0);
    }
};

struct rule_case {
    const char* name;
    std::vector<std::string> begin, end;
    region ink;  // the rule 20 wide and 10 high at the origin (100, 100)
};

TEST_F(TransformRuleTest, ARuleIsTheRectangleItsTransformationMakesOfIt) {
    const rule_case cases[] = {
        {"upright", {}, {}, {100, 90, 120, 100}},
        {"90", {rotation(90)}, {restore}, {90, 80, 100, 100}},
        {"180", {rotation(180)}, {restore}, {80, 100, 100, 110}},
        {"270", {rotation(270)}, {restore}, {100, 100, 110, 120}},
        {"-90", {rotation(-90)}, {restore}, {100, 100, 110, 120}},
        {"450", {rotation(450)}, {restore}, {90, 80, 100, 100}},
        {"mirrored", {scaling("-1", "1")}, {unscaling("-1", "1")}, {80, 90, 100, 100}},
        {"upside down", {scaling("1", "-1")}, {unscaling("1", "-1")}, {100, 100, 120, 110}},
        {"twice", {scaling("2", "2")}, {unscaling("2", "2")}, {100, 80, 140, 100}},
        {"wider", {scaling("3", "1")}, {unscaling("3", "1")}, {100, 90, 160, 100}},
        // All boxes together scale by at most 256: beyond, a box is drawn as
        // its enclosing one.
        {"beyond reason", {scaling("300", "300")}, {unscaling("300", "300")}, {100, 90, 120, 100}},
        {"nested beyond reason", {scaling("16", "16"), scaling("17", "17")},
         {unscaling("17", "17"), unscaling("16", "16")}, {100, 100 - 160, 100 + 320, 100}},
    };
    for (const rule_case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::Canvas canvas(800, 1100);
        std::vector<std::uint8_t> body;
        for (const std::string& text : c.begin) special(body, text);
        put_rule(body, units(10), units(20));
        for (const std::string& text : c.end) special(body, text);
        ASSERT_NO_FATAL_FAILURE(draw_body(body));
        std::vector<std::string> wanted;
        for (int y = std::max(c.ink.top, 0); y < c.ink.bottom; ++y)
            for (int x = c.ink.left; x < c.ink.right; ++x)
                wanted.push_back(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(canvas.ink(), wanted);
        close_document();
    }
}

// A turn by another angle fills about the rule's area, inside its turned box;
// motions inside go along the turned axes.
TEST_F(TransformRuleTest, OtherAnglesFillTheTurnedRectangleAndMotionsFollowTheAxes) {
    test_support::Canvas canvas(800, 1100);
    std::vector<std::uint8_t> body;
    special(body, rotation(30));
    put_rule(body, units(10), units(40));
    special(body, restore);
    special(body, rotate_90);
    body.push_back(146);  // right4: 50 pixels along the turned axis, that is up
    put_u32(body, units(50) + 1);
    put_rule(body, units(4), units(4));
    special(body, restore);
    ASSERT_NO_FATAL_FAILURE(draw_body(body));
    int turned = 0, moved_up = 0;
    for (int y = 0; y < 1100; ++y)
        for (int x = 0; x < 800; ++x) {
            if (!canvas.inked(x, y)) continue;
            if (y < 60) {
                ++moved_up;
                EXPECT_TRUE(x >= 96 && x < 100 && y >= 46 && y < 50) << x << "," << y;
            } else {
                ++turned;
                // The 40 x 10 rectangle turned by 30 degrees about (100, 100).
                EXPECT_TRUE(x >= 95 && x <= 135 && y >= 71 && y <= 100) << x << "," << y;
            }
        }
    EXPECT_NEAR(turned, 400, 40);
    EXPECT_EQ(moved_up, 16);
}

// Nesting thousands deep, and restores without their gsave: one warning, and
// what follows the last restore is upright where it would be anyway.
TEST_F(TransformRuleTest, DeepNestingAndUnmatchedRestoresAreHarmless) {
    warnings_suppressed = 0;
    test_support::Canvas canvas(800, 1100);
    std::vector<std::uint8_t> body;
    constexpr int deep = 2000;
    for (int i = 0; i < deep; ++i) special(body, rotation(10));
    put_rule(body, units(2), units(2));
    for (int i = 0; i < deep + 5; ++i) special(body, restore);
    special(body, unscaling("2", "2"));
    put_rule(body, units(10), units(20));
    ASSERT_NO_FATAL_FAILURE(draw_body(body));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_NE(host.boxes()[0].text.find("deep"), std::string::npos) << host.boxes()[0].text;
    int upright = 0;
    for (int y = 90; y < 100; ++y)
        for (int x = 100; x < 120; ++x) upright += canvas.inked(x, y);
    EXPECT_EQ(upright, 200);
}

}  // namespace
