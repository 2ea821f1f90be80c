// The page interpreter on hand-made pages: how pages end, the stack, motion
// and drift, the page frame, rules and the errors inside a page.
#include "dvi/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/dvi_opcodes.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "support/bytes.h"
#include "support/canvas.h"
#include "support/files.h"
#include "support/font_records.h"

namespace {

using namespace dvi_op;

using test_support::Bytes;
using test_support::Canvas;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_viewer_state();
        platform::reset_user_state();
        platform::set_host(&host);
        page_width_px = 60;
        page_height_px = 40;
        origin_x = 5;
        origin_y = 3;
        conv = 1.0;
    }
    void TearDown() override {
        if (dvi_file) std::fclose(dvi_file);
        dvi_file = nullptr;
        test_support::free_fonts();
        platform::set_host(nullptr);
    }

    // A page: bop, `body`, and (unless the body ends it otherwise) eop.
    static Bytes page(const std::vector<int>& body, bool with_eop = true) {
        Bytes b;
        b.u8(bop).repeat(0, 40).u32(0xFFFFFFFFu);
        for (int byte : body) b.u8(byte);
        if (with_eop) b.u8(eop);
        return b;
    }
    int16 render(const Bytes& bytes) {
        if (dvi_file) std::fclose(dvi_file);
        dvi_file = test_support::memory_stream(bytes.data);
        host.clear_log();
        page_table[0] = 0;
        return render_page(0);
    }
    std::vector<std::string> box_texts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.boxes()) texts.push_back(box.text);
        return texts;
    }
    // Font k with one character, code 65: a single inked pixel, advancing
    // 3 pixels and 3000 DVI units.
    HGLOBAL one_pixel_font(int32 k, int32 space = 1000000) {
        HGLOBAL handle = test_support::new_font(k, space, 1);
        auto* font = static_cast<font_entry*>(GlobalLock(handle));
        for (int code : {65, 200}) {  // one code below 128, one above
            char_entry& ce = font->chars[code];
            ce.width = 1;
            ce.height = 1;
            ce.tfm_width = 3000;
            ce.pixel_advance = 3;
            ce.raster = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
            static_cast<uint8*>(GlobalLock(ce.raster))[0] = 0x80;
            GlobalUnlock(ce.raster);
        }
        GlobalUnlock(handle);
        return handle;
    }

    platform::HeadlessHost host;
};

using test_support::be;
using test_support::cat;

TEST_F(RenderTest, PageEndsAtEopPostOrTheNextBopWithoutASecondErase) {
    Canvas canvas(60, 40);
    // A 4 x 4 rule, then the end of the page in three forms.
    std::vector<int> rule = cat({{put_rule_op}, be(4, 4), be(4, 4)});
    for (const Bytes& bytes : {page(rule), page(cat({rule, {post}}), false), [&] {
                                   Bytes b = page(rule, false);
                                   for (std::uint8_t byte : page({}).data) b.u8(byte);
                                   return b;
                               }()}) {
        canvas.surface.resize(60, 40, 0x123456);
        EXPECT_EQ(render(bytes), 0);
        EXPECT_TRUE(host.boxes().empty());
        // vv = 3 puts the rule's bottom edge on window row 3: rows -1 .. 2.
        EXPECT_TRUE(canvas.inked(5, 2));
        EXPECT_FALSE(canvas.inked(5, 3));
        EXPECT_EQ(canvas.surface.at(0, 39), platform::surface_pixel(GetSysColor(COLOR_WINDOW)));
    }
}

TEST_F(RenderTest, ErrorsInsideAPage) {
    Canvas canvas(60, 40);
    struct {
        const char* what;
        Bytes bytes;
        const char* message;
    } const cases[] = {
        {"pre", page({pre}), "  PRE occurs within file"},
        {"post_post", page({post_post}), " POST_POST with no preceding POST"},
        {"undefined", page({250}), "  250 is an undefined command"},
        {"end of file", page({}, false), "  255 is an undefined command"},
        {"special past the end", page(cat({{242}, be(0xFFFFFFFFu, 4)}), false),
         "  255 is an undefined command"},
        {"unknown font", page({fnt_num_0 + 5}), "font 5 undefined"},
        {"unknown font, 4-byte number", page(cat({{238}, be(70000, 4)})), "font 70000 undefined"},
        {"pop at bop", page({pop}), "dvi file bad (stack underflow)"},
        {"61 pushes", page(std::vector<int>(61, push)), "dvi file too complicated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(render(c.bytes), 1);
        EXPECT_EQ(box_texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(RenderTest, StateIsSoundWhenTheOffsetHoldsNoBop) {
    Canvas canvas(60, 40);
    Bytes b;
    b.u8(push).u8(pop).u8(pop);
    EXPECT_EQ(render(b), 1);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"dvi file bad (stack underflow)"});
}

TEST_F(RenderTest, SixtyPushesAndPopsRestoreEveryRegister) {
    Canvas canvas(60, 40);
    // w = 10, x = 20, y = 30, z = 40 (each move applies), then sixty pushes,
    // other values and moves, sixty pops, and moves by the restored registers.
    std::vector<int> body = {w1, 10, x1, 20, dvi_op::y1, 30, z1, 40};
    body.insert(body.end(), 60, push);
    body.insert(body.end(), {w1, 1, x1, 2, dvi_op::y1, 3, z1, 4, right1, 9, down1, 9});
    body.insert(body.end(), 60, pop);
    body.insert(body.end(), {w0, x0, dvi_op::y0, z0});
    ASSERT_EQ(render(page(body)), 0);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(h, 60);
    EXPECT_EQ(v, 140);
    EXPECT_EQ(hh, 65);
    EXPECT_EQ(vv, 143);
}

TEST_F(RenderTest, RegisterMovesRightAfterBopMoveByZero) {
    Canvas canvas(60, 40);
    ASSERT_EQ(render(page({w0, x0, dvi_op::y0, z0})), 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(hh, origin_x);
    EXPECT_EQ(vv, origin_y);
}

TEST_F(RenderTest, WithoutAFontEveryMoveRecomputesFromTheDviPosition) {
    conv = 0.3;
    h = v = 0;
    hh = origin_x;
    vv = origin_y;
    for (int step = 0; step < 20; ++step) {
        move_right(1);
        move_down(-1);
        EXPECT_EQ(hh, rounded(h * conv) + origin_x);
        EXPECT_EQ(vv, rounded(v * conv) + origin_y);
    }
    // A character without a font changes nothing.
    set_char(65, true);
    EXPECT_EQ(h, 20);
}

TEST_F(RenderTest, SmallMotionsAddTheirPixelsLargeOnesRecompute) {
    current_font = test_support::new_font(0, 109226);
    conv = 2.119804e-05;
    struct {
        bool down;
        int32 amount;
        int16 expected_offset;  // pixel position minus rounded(position x conv)
    } const cases[] = {
        {false, 109225, 2}, {false, -109225, 2}, {false, 109226, 0}, {false, -109226, 0},
        {true, 546129, 2},  {true, -546129, 2},  {true, 546130, 0},  {true, -546130, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        h = v = 0;
        hh = static_cast<int16>(origin_x + 2);  // two pixels off: still within the drift
        vv = static_cast<int16>(origin_y + 2);
        if (c.down) {
            move_down(c.amount);
            EXPECT_EQ(vv - origin_y - rounded(v * conv), c.expected_offset);
        } else {
            move_right(c.amount);
            EXPECT_EQ(hh - origin_x - rounded(h * conv), c.expected_offset);
        }
    }
}

TEST_F(RenderTest, DriftCorrectionHoldsTwoPixels) {
    struct {
        int16 p;
        int32 pos;
        int16 result;
    } const cases[] = {{10, 13, 11}, {10, 12, 10}, {10, 8, 10}, {10, 7, 9}, {-5, -20, -17}};
    for (const auto& c : cases) EXPECT_EQ(drift_correct(c.p, c.pos), c.result) << c.pos;
    conv = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(drift_correct(10, 5), 2);  // rounded(NaN) is 0

    // Every advance is held to the drift, a rule's as a character's: ten
    // rules of 0.3 pixels advance one pixel each, ten characters of 0.9
    // pixels three each, yet hh ends two pixels from rounded(h x conv).
    Canvas canvas(60, 40);
    current_font = one_pixel_font(0);
    conv = 0.0003;
    for (bool rule : {true, false}) {
        SCOPED_TRACE(rule ? "rules" : "characters");
        h = 0;
        hh = origin_x;
        for (int k = 0; k < 10; ++k) {
            if (rule) {
                set_rule(1, 1000, true);
            } else {
                set_char(65, true);
            }
        }
        EXPECT_EQ(hh - origin_x, rule ? 3 + 2 : 9 + 2);
    }
}

// A character is drawn when its raster meets the client area, wherever the
// page frame lies; positions far outside never wrap back in.
TEST_F(RenderTest, CharactersAreDrawnWhereTheyMeetTheClientArea) {
    Canvas canvas(60, 40);
    current_font = one_pixel_font(0);
    conv = 0.001;
    struct {
        int32 hh, vv;
        bool drawn;
    } const cases[] = {
        {10, 20, true},     {0, 1, true},
        {59, 40, true},     {60, 20, false},
        {-1, 20, false},    {10, 0, false},
        {10, 41, false},    {65536 + 10, 20, false},
        {10, 65556, false}, {-65536 + 10, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hh) + "," + std::to_string(c.vv));
        canvas.surface.resize(60, 40, platform::surface_pixel(GetSysColor(COLOR_WINDOW)));
        for (uint32 code : {65u, 200u}) {
            h = 0;
            hh = c.hh;
            vv = c.vv;
            origin_x = c.hh;  // so that drift keeps hh + 3
            set_char(code, true);
            EXPECT_EQ(h, 3000);  // drawn or not, the character advances
            EXPECT_EQ(hh, c.hh + 3);
        }
        // The top row is client_height - glyph_y - y_offset - 1 = vv - 1.
        std::vector<std::string> expected;
        if (c.drawn) expected = {std::to_string(c.hh) + "," + std::to_string(c.vv - 1)};
        EXPECT_EQ(canvas.ink(), expected);
    }
}

// Codes 128..255 are characters like the others; 256 and more have no record.
TEST_F(RenderTest, CodesBeyondTheFontNeitherDrawNorAdvance) {
    Canvas canvas(60, 40);
    one_pixel_font(0);
    origin_x = 10;
    conv = 0.001;
    // fnt_num_0; set1 200 (draws, advances); put1 65 (draws); set2 321 and
    // set4 2^32 - 1: nothing.
    ASSERT_EQ(render(page(cat({{171, 128, 200, 133, 65, 129}, be(321, 2), {131}, be(~0u, 4)}))), 0);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(h, 3000);
    EXPECT_EQ(hh, 13);
    EXPECT_EQ(canvas.ink(), (std::vector<std::string>{"10,2", "13,2"}));
}

// Each group of four takes 1 to 4 parameter bytes; motions read them signed,
// the others unsigned. A wrong count would read a parameter byte of 255 as an
// opcode and stop the page.
TEST_F(RenderTest, ParametersTakeTheirGroupsByteCountAndSign) {
    Canvas canvas(60, 40);
    one_pixel_font(0);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const std::uint32_t mask = n == 4 ? 0xFFFFFFFFu : (1u << (8 * n)) - 1;
        const std::vector<int> minus_five = be(static_cast<std::uint32_t>(-5) & mask, n);
        const std::vector<int> top_bit = be(0x80u << (8 * (n - 1)), n);
        struct {
            int first;
            std::vector<int> parameter;
            int32 h, v;
        } const cases[] = {
            {right1, minus_five, -5, 0},                // right
            {w1, minus_five, -5, 0},                    // w
            {x1, minus_five, -5, 0},                    // x
            {down1, minus_five, 0, -5},                 // down
            {dvi_op::y1, minus_five, 0, -5},            // y
            {z1, minus_five, 0, -5},                    // z
            {set1, be(200, n), 3000, 0},                // set: code 200
            {put1, be(200, n), 0, 0},                   // put
            {xxx1, cat({be(2, n), {250, 250}}), 0, 0},  // xxx
            {fnt_def1, cat({top_bit, std::vector<int>(12, 0), {0, 1, 250}}), 0, 0},  // fnt_def
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.first);
            EXPECT_EQ(render(page(cat({{fnt_num_0, c.first + n - 1}, c.parameter}))), 0);
            EXPECT_TRUE(host.boxes().empty());
            EXPECT_EQ(h, c.h);
            EXPECT_EQ(v, c.v);
        }
        // fnt1..fnt4 with the top bit of the number set.
        const char* unsigned_font[] = {"font 128 undefined", "font 32768 undefined",
                                       "font 8388608 undefined", "font -2147483648 undefined"};
        EXPECT_EQ(render(page(cat({{fnt1 + n - 1}, top_bit}))), 1);
        EXPECT_EQ(box_texts(), std::vector<std::string>{unsigned_font[n - 1]});
    }
}

TEST_F(RenderTest, SpecialsAndFontDefinitionsInsideAPageAreSkipped) {
    Canvas canvas(60, 40);
    HGLOBAL font = one_pixel_font(0);
    // fnt_num_0; xxx1 of three bytes that would each be errors; a fnt_def of
    // font 7 with a two-letter name; then a character of font 0.
    std::vector<int> body = {171, 239, 3, 250, 250, 250, 243, 7};
    body.insert(body.end(), 12, 0);
    body.insert(body.end(), {0, 2, 250, 250, 65});
    ASSERT_EQ(render(page(body)), 0);
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_EQ(current_font, font);
    EXPECT_EQ(h, 3000);
}

TEST_F(RenderTest, SelectFontFindsTheNewestDefinition) {
    test_support::new_font(4, 1);
    HGLOBAL newer = test_support::new_font(4, 2);
    EXPECT_EQ(select_font(4), 0);
    EXPECT_EQ(current_font, newer);
    EXPECT_EQ(select_font(9), 1);
    EXPECT_EQ(current_font, newer);
}

TEST_F(RenderTest, RuleRowsAndColumns) {
    Canvas canvas(30, 30);
    // Bottom edge 10 rows above the client's bottom: r = 20.
    auto square = [](int left, int top, int width, int height) {
        std::vector<std::string> out;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                out.push_back(std::to_string(x) + "," + std::to_string(y));
        return out;
    };
    struct {
        int16 width, height;
        std::vector<std::string> pixels;
    } const cases[] = {
        {1, 1, square(4, 20, 1, 1)},  // one pixel on row r
        {1, 5, square(4, 15, 1, 5)},  // rows r - 5 .. r - 1
        {5, 1, square(4, 20, 5, 1)},  // row r
        {5, 5, square(4, 15, 5, 5)},  // bottom row r - 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        canvas.surface.resize(30, 30, platform::surface_pixel(GetSysColor(COLOR_WINDOW)));
        draw_rule(4, 10, c.width, c.height);
        EXPECT_EQ(canvas.ink(), c.pixels);
    }
    // Wholly outside the client area: no drawing at all.
    canvas.surface.resize(30, 30, platform::surface_pixel(GetSysColor(COLOR_WINDOW)));
    for (auto [left, bottom] : {std::pair{31, 10}, {4, 31}, {-6, 10}, {4, -6}})
        draw_rule(static_cast<int16>(left), static_cast<int16>(bottom), 5, 5);
    EXPECT_TRUE(canvas.ink().empty());
}

TEST_F(RenderTest, RulePixelsIsTheCeiling) {
    conv = 1.0 / 64;
    struct {
        int32 d;
        int16 pixels;
    } const cases[] = {{1, 1}, {192, 3}, {205, 4}, {0, 0}, {-64, -1}, {-65, -1}};
    for (const auto& c : cases) EXPECT_EQ(rule_pixels(c.d), c.pixels) << c.d;
}

// Absurd conversion factors still give defined values: a case for the
// sanitizer build, which fails it on any undefined conversion.
TEST_F(RenderTest, AbsurdConversionFactorsStayDefined) {
    for (double factor : {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(), 1e300, -1e300}) {
        conv = factor;
        (void)rule_pixels(std::numeric_limits<int32>::max());
        (void)rule_pixels(std::numeric_limits<int32>::min());
        move_right(std::numeric_limits<int32>::max());
        move_down(std::numeric_limits<int32>::min());
    }
}

TEST_F(RenderTest, RulesWithoutAreaDrawNothingButStillAdvance) {
    Canvas canvas(60, 40);
    conv = 1.0;
    // set_rule of height 0, then one of negative width.
    ASSERT_EQ(render(page(cat({{132}, be(0, 4), be(7, 4), {132}, be(5, 4), be(0xFFFFFFFEu, 4)}))),
              0);
    EXPECT_TRUE(canvas.ink().empty());
    EXPECT_EQ(h, 5);
}

TEST_F(RenderTest, PositionsThatWrapAndAbsurdRulesEndWithoutHarm) {
    Canvas canvas(60, 40);
    one_pixel_font(0, 10);
    conv = 1.0;
    std::vector<int> body = {171};
    for (int k = 0; k < 40; ++k) {
        auto part = cat({{146},
                         be(0x7FFFFFFFu, 4),
                         {160},
                         be(0x80000001u, 4),
                         {65, 132},
                         be(0x7FFFFFFF, 4),
                         be(0x7FFFFFFF, 4),
                         {137},
                         be(40000, 4),
                         be(70000, 4)});
        body.insert(body.end(), part.begin(), part.end());
    }
    EXPECT_EQ(render(page(body)), 0);
    EXPECT_TRUE(host.boxes().empty());
}

}  // namespace
