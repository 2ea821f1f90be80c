// The text of pages: the encodings' tables, the putting together of glyphs
// into words and lines, and the text of real documents whose sources say
// what it must be.
#include "dvi/page_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dvi/document.h"
#include "dvi/render.h"
#include "fonts/encodings.h"
#include "platform/headless/headless_host.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace {

// Names are judged as a whole, not by how they begin: "cmbxti10" is italic although "cmbx12" is
// plain OT1, and "cmtex10" is unknown although it begins like "cmti10" and "cmtt10". The size
// digits count too, since "cmr" without them is unknown. The empty name must also give unknown.
TEST(Encodings, FontNamesGiveTheirEncoding) {
    const struct {
        const char* name;
        font_encoding encoding;
    } cases[] = {
        {"cmr10", font_encoding::ot1},
        {"cmbx12", font_encoding::ot1},
        {"cmss10", font_encoding::ot1},
        {"cmti10", font_encoding::ot1_italic},
        {"cmbxti10", font_encoding::ot1_italic},
        {"cmtt10", font_encoding::ot1_typewriter},
        {"cmsltt10", font_encoding::ot1_typewriter},
        {"cmmi7", font_encoding::oml},
        {"cmmib10", font_encoding::oml},
        {"cmsy10", font_encoding::oms},
        {"cmex10", font_encoding::omx},
        {"ecrm1000", font_encoding::t1},
        {"ectt1000", font_encoding::t1},
        {"ec-lmr10", font_encoding::t1},
        {"tcrm1000", font_encoding::ts1},
        {"ts1-lmr10", font_encoding::ts1},
        {"cmr", font_encoding::unknown},
        {"xyzzy10", font_encoding::unknown},
        {"", font_encoding::unknown},
        {"cmtex10", font_encoding::unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(encoding_of_font(c.name), c.encoding) << c.name;
}

// The same code means different text in different encodings, so several codes come up more than
// once: 0x22 is a curly closing quote in OT1 but a straight one in the typewriter and T1 tables.
// One code may give several characters, as 0x0E gives "ffi".
TEST(Encodings, CodesGiveTheirText) {
    const struct {
        font_encoding encoding;
        std::uint32_t code;
        const char* text;
    } cases[] = {
        {font_encoding::ot1, 0x0C, "fi"},
        {font_encoding::ot1, 0x0E, "ffi"},
        {font_encoding::ot1, 0x5C, "\u201C"},
        {font_encoding::ot1, 0x22, "\u201D"},
        {font_encoding::ot1, 0x7B, "\u2013"},
        {font_encoding::ot1, 0x7C, "\u2014"},
        {font_encoding::ot1, 0x19, "\u00DF"},
        {font_encoding::ot1, 0x24, "$"},
        {font_encoding::ot1_italic, 0x24, "\u00A3"},
        {font_encoding::ot1_typewriter, 0x0C, "\u2193"},
        {font_encoding::ot1_typewriter, 0x22, "\""},
        {font_encoding::ot1_typewriter, 0x7B, "{"},
        {font_encoding::oml, 0x0B, "\u03B1"},
        {font_encoding::oml, 0x61, "a"},
        {font_encoding::oms, 0x14, "\u2264"},
        {font_encoding::omx, 0x50, "\u2211"},
        {font_encoding::t1, 0x1C, "fi"},
        {font_encoding::t1, 0x10, "\u201C"},
        {font_encoding::t1, 0x22, "\""},
        {font_encoding::t1, 0xE9, "\u00E9"},
        {font_encoding::t1, 0xDF, "SS"},
        {font_encoding::t1, 0xFF, "\u00DF"},
        {font_encoding::t1, 0x17, ""},
        {font_encoding::ts1, 0x57, "\u2126"},
        {font_encoding::ts1, 0xBF, "\u20AC"},
    };
    for (const auto& c : cases) {
        const char* text = text_of_code(c.encoding, c.code);
        // A null result stops the test here. Null means that the table has no entry, whereas an
        // empty string, as for T1 code 0x17, is a valid entry for a glyph that stands for no text.
        ASSERT_NE(text, nullptr) << c.code;
        EXPECT_STREQ(text, c.text) << static_cast<int>(c.encoding) << " " << c.code;
    }
    EXPECT_EQ(text_of_code(font_encoding::unknown, 'a'), nullptr);
    EXPECT_EQ(text_of_code(font_encoding::ot1, 200), nullptr);   // past the table
    EXPECT_EQ(text_of_code(font_encoding::ts1, 0x41), nullptr);  // unused code
}

// Glyphs placed as TeX places them, in points of a 10-point font.
constexpr int32 pt = 65536;
// Font sizes use the same fixed-point unit as positions, 65536 to the point, so ten points are
// 655360.
constexpr int32 ten_point = 10 * pt;

// A glyph as a case writes it: h is its left edge, v its baseline, and v grows downwards, so a
// superscript has a negative v. The defaults let most cases give only the first four values.
struct placed {
    std::uint32_t code;
    double h, v, width;  // points
    font_encoding encoding = font_encoding::ot1;
    int32 size = ten_point;
};

// Turns the cases' points into page glyphs, keeping the order of the vector as the order on the
// page, and returns the assembled text. Only code, encoding, size, position and width are filled
// in here, so the expected texts rest on these and not on the pixel box.
std::string text_of(const std::vector<placed>& glyphs) {
    std::vector<page_glyph> page;
    for (const placed& p : glyphs) {
        page_glyph g;
        g.code = p.code;
        g.encoding = p.encoding;
        g.font_size = p.size;
        // The cast cuts off the fraction: 13.3 points become 871628 units, less than one unit
        // short. The cases keep well away from any limit that such a difference could tip.
        g.h = static_cast<int32>(p.h * pt);
        g.v = static_cast<int32>(p.v * pt);
        g.width = static_cast<int32>(p.width * pt);
        page.push_back(g);
    }
    return text_string(assemble_page_text(page));
}

// A word of letters 5 points wide starting at h, on baseline v.
std::vector<placed> word(const std::string& letters, double h, double v,
                         font_encoding encoding = font_encoding::ot1) {
    std::vector<placed> out;
    for (const char c : letters) {
        // Plain char may be signed, so a letter above 127 would turn into a huge code without the
        // step through an unsigned byte.
        out.push_back({static_cast<std::uint8_t>(c), h, v, 5, encoding});
        h += 5;
    }
    return out;
}

// Joins runs of glyphs in page order. The left side is taken by value, so a chain of several words
// builds on a copy and leaves its operands alone.
std::vector<placed> operator+(std::vector<placed> a, const std::vector<placed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PageText, GapsAndBaselinesMakeWordsAndLines) {
    const struct {
        const char* what;
        std::vector<placed> glyphs;
        const char* text;
    } cases[] = {
        {"an interword space", word("ab", 0, 0) + word("cd", 13.3, 0), "ab cd\n"},
        {"a kern is no space", word("ab", 0, 0) + word("cd", 10.8, 0), "abcd\n"},
        {"a narrow space", word("ab", 0, 0) + word("cd", 12.2, 0), "ab cd\n"},
        {"the next line", word("ab", 0, 0) + word("cd", 0, 12), "ab\ncd\n"},
        {"a superscript", word("a", 0, 0) + word("2", 5, -3.6), "a2\n"},
        {"a subscript", word("x", 0, 0) + word("i", 5, 1.5), "xi\n"},
        {"the logo: A raised after a kern back, E lowered",
         word("L", 0, 0) + word("A", 1.4, -2.1) + word("T", 5.5, 0) + word("E", 9, 2.15) +
             word("X", 13.5, 0),
         "LATEX\n"},
        {"a column to the right, higher up", word("end", 0, 600) + word("top", 250, 10),
         "end\ntop\n"},
        {"a line of a wider font", word("ab", 0, 0) + word("cd", 0, 14), "ab\ncd\n"},
        {"a hyphen joins a word going on in lower case",
         word("ex-", 0, 0) + word("ample", 0, 12) + word("x", 40, 12), "example x\n"},
        {"not when it goes on in capitals", word("ex-", 0, 0) + word("Ample", 0, 12),
         "ex-\nAmple\n"},
        {"nor inside a line", word("well-known", 0, 0), "well-known\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(c.glyphs), c.text) << c.what;
}

// An accent need not share its letter's left edge: the ring at 1.5 has its middle at 4, close to
// 3.75, the middle of the 7.5 wide A. The accent usually comes before its letter, but the cedilla
// comes after. Where no single character exists, as for q, the letter is followed by the combining
// accent; an accent with no letter near it stays as a spacing character.
TEST(PageText, AccentsAndLettersBecomeOneCharacter) {
    const font_encoding t1 = font_encoding::t1;
    const struct {
        const char* what;
        std::vector<placed> glyphs;
        const char* text;
    } cases[] = {
        // \'e in OT1: kern, acute (5 wide), kern back, e.
        {"acute over e",
         word("Caf", 0, 0) + std::vector<placed>{{0x13, 15, 0, 5}, {'e', 15, 0, 4.4}},
         "Caf\u00E9\n"},
        {"diaeresis over a dotless i",
         word("na", 0, 0) + std::vector<placed>{{0x7F, 10.2, 0, 5}, {0x10, 10, 0, 2.8}} +
             word("ve", 12.8, 0),
         "na\u00EFve\n"},
        {"a raised ring over A (an accent box for capitals)",
         std::vector<placed>{{0x17, 1.5, -2.5, 5}, {'A', 0, 0, 7.5}} + word("ngstr", 7.5, 0),
         "\u00C5ngstr\n"},
        {"a cedilla set after its c",
         word("Fran", 0, 0) + std::vector<placed>{{'c', 20, 0, 4.4}, {0x18, 20, 0, 4.4}} +
             word("ois", 24.4, 0),
         "Fran\u00E7ois\n"},
        {"T1 macron over a, no precomposed glyph used",
         word("M", 0, 0, t1) + std::vector<placed>{{0x09, 5, 0, 5, t1}, {'a', 5, 0, 5, t1}} +
             word("ori", 10, 0, t1),
         "M\u0101ori\n"},
        {"an acute over w, composed by Unicode",
         std::vector<placed>{{0x01, 0, 0, 7.2, t1}, {'w', 0, 0, 7.2, t1}}, "\u1E83\n"},
        {"an accent over a letter Unicode has no character for",
         std::vector<placed>{{0x01, 0, 0, 5, t1}, {'q', 0, 0, 5, t1}}, "q\u0301\n"},
        {"an accent alone", word("a", 0, 0) + std::vector<placed>{{0x13, 20, 0, 5}}, "a \u00B4\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_of(c.glyphs), c.text) << c.what;
}

// A glyph without known text still takes up its place: the two unknown ones end at 10 and "c"
// starts at 20, so the space between them is kept.
TEST(PageText, UnknownFontsGiveReplacementCharacters) {
    EXPECT_EQ(text_of(word("ab", 0, 0, font_encoding::unknown) + word("c", 20, 0)),
              "\uFFFD\uFFFD c\n");
    EXPECT_EQ(text_of({{0xC8, 0, 0, 5, font_encoding::ot1}}), "\uFFFD\n");  // past OT1
    // The mark's table entry is an empty string, not null, so it leaves no replacement character.
    // Having no width, it also opens no gap between "a" and "b".
    EXPECT_EQ(text_of(word("a", 0, 0, font_encoding::t1) +
                      std::vector<placed>{{0x17, 5, 0, 0, font_encoding::t1}} +
                      word("b", 5, 0, font_encoding::t1)),
              "ab\n");  // a compound word mark has no text
    // A page without glyphs has no lines, and so not even the newline that ends the text in the
    // other cases.
    EXPECT_EQ(text_of({}), "");
}

// Real documents, read as the window reads them for Find and copy.
class DocumentText : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::start_fresh(host);
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
        canvas = std::make_unique<test_support::Canvas>(800, 1100);
        test_support::frame_page_at_one_inch_margins();
    }
    // The canvas and the document go while the host is still set. The host is cleared last because
    // it is a member of the fixture, and the platform must not keep a pointer to it once the
    // fixture is gone.
    void TearDown() override {
        canvas.reset();
        close_document();
        platform::set_host(nullptr);
    }
    // Takes a path relative to the test data and leaves the full one in the global dvi_path.
    // open_document returns 0 on success, and the global document_open is set here from that
    // result.
    bool open(const std::string& path) {
        std::snprintf(dvi_path, sizeof dvi_path, "%s/%s", FOLIOVUE_TEST_DATA, path.c_str());
        document_open = open_document(dvi_path) == 0;
        return document_open != 0;
    }
    // Pages count from 0, so page(2) is the one that begins "Page three". The check is an EXPECT
    // because a fatal gtest assertion can't be used in a function that returns a value; after a
    // failure the test goes on with whatever text there is.
    std::string page(int index) {
        page_text text;
        EXPECT_TRUE(read_page_text(static_cast<int16>(index), text));
        return text_string(text);
    }

    // Declared before the canvas, so it is destroyed after it.
    platform::HeadlessHost host;
    std::unique_ptr<test_support::Canvas> canvas;
};

TEST_F(DocumentText, Ot1PagesReadAsTheirSource) {
    ASSERT_TRUE(open("text/ot1_text.dvi"));
    const std::string first = page(0);
    // Each passage must stand somewhere on the page with its line breaks just as the page sets
    // them. Together they cover ligatures, quotes, dashes, accents, a change of font and words
    // divided at line ends.
    for (const char* expected : {
             "The affluent officer filled the fjord\u2019s office with\nfluffy waffles; "
             "\u201Cdouble quotes\u201D and \u2018single quotes\u2019 look curly.",
             "pages\n10\u201320, a break\u2014like this\u2014and a hyphen in well-known.",
             "Caf\u00E9, na\u00EFve, \u00F4te, cr\u00E8me br\u00FBl\u00E9e, Fran\u00E7ois, "
             "Se\u00F1or, Bj\u00F6rk and \u00C5ngstr\u00F6m;\nthe Stra\u00DFe, \u00E6ther, "
             "\u0153uvre.",
             "Italic text: effective & difficult. typewriter \"text\" <tags>.",
             "Characteristically\nunbelievable international administrations demonstrate\n"
             "extraordinary responsibilities and\nincomprehensibilities.\n1\n",
         }) {
        EXPECT_NE(first.find(expected), std::string::npos) << expected << "\nin\n" << first;
    }
    // Two columns, read column after column.
    const std::string second = page(1);
    // The first "golf" on the page must be the one followed by "hotel india". Reading straight
    // across both columns would put words of the right column in between.
    EXPECT_EQ(second.find("golf hotel india"), second.find("golf"));
    EXPECT_LT(second.find("The left column ends here."),
              second.find("The right column starts here."));
    EXPECT_NE(second.find("fifteen sixteen seventeen eighteen nineteen twenty."),
              std::string::npos);
    // Here the whole page is compared, which also shows that the page number comes last, on a line
    // of its own.
    EXPECT_EQ(page(2), "Page three holds the xylophone, the word that is found nowhere else.\n3\n");
    EXPECT_TRUE(host.boxes().empty());
}

// The same rules as in the hand-placed cases, now on real output: the kerns in "AVAWAY" make no
// spaces, the raised 2s stay on their line, and the lowered E of the logo does not break "TEX"
// apart.
TEST_F(DocumentText, PlainTexMathAndLogos) {
    ASSERT_TRUE(open("fixtures/dvi/basic.dvi"));
    const std::string first = page(0);
    for (const char* expected :
         {"Ligatures and kerns:\noffice, affluent, AVAWAY, \u201Cquotes\u201D \u2014 dashes "
          "\u2013 and -.",
          "the quick brown fox, ffi ffl fi fl.", "cmtt10: printf(\"%d\", 42);",
          "a2 + b2 = c2, \u03B1\u03B2\u03B3 \u2264 \u03C9"}) {
        EXPECT_NE(first.find(expected), std::string::npos) << expected << "\nin\n" << first;
    }
    // Position 0 means that the page begins with these words, with nothing read before them.
    EXPECT_EQ(page(1).find("Page two\nPlain TEX sets this paragraph"), 0u);
}

// Reading a page's text leaves the drawing state as it was: a page drawn
// afterwards is drawn as before, and its glyphs sit where they are drawn.
TEST_F(DocumentText, ReadingDrawsNothingAndKeepsTheDrawingState) {
    ASSERT_TRUE(open("text/ot1_text.dvi"));
    const std::vector<std::uint32_t> before = canvas->surface.rgb();
    const HGLOBAL font = current_font;
    page_text text;
    ASSERT_TRUE(read_page_text(2, text));
    EXPECT_EQ(canvas->surface.rgb(), before);
    EXPECT_EQ(current_font, font);
    ASSERT_FALSE(text.glyphs.empty());
    // The "P" of "Page three" is drawn inside its box.
    ASSERT_EQ(render_page(2), 0);
    const page_glyph& p = text.glyphs[0];
    ASSERT_GT(p.pixel_width, 0);
    int inked = 0;
    for (int y = p.baseline - p.ascent; y <= p.baseline + p.descent; ++y)
        for (int x = p.left; x < p.left + p.pixel_width; ++x) inked += canvas->inked(x, y);
    EXPECT_GT(inked, 10);
    EXPECT_FALSE(canvas->inked(p.left - 1, p.baseline - 2));
}

TEST_F(DocumentText, T1AndTs1PagesReadAsTheirSource) {
    // Codes 128 to 255 of the ec and tc fonts (the source sets some with \char
    // and runs on without a blank after the number, as in "\char"E0 la").
    ASSERT_TRUE(open("fixtures/dvi/eightbit.dvi"));
    // The whole page must match, so a stray space, a lost symbol or a wrong line break anywhere on
    // it fails the test.
    EXPECT_EQ(page(0),
              "Fran\u00E7aise \u00DF\n"
              "Caf\u00E9, na\u00EFve, \u00C5ngstr\u00F6m, \u00D8resund, \u0153uvre, \u00C6sop, "
              "\u00FEorn, \u00DF and \u00F1and\u00FA: letters with codes 128 to 255.\n"
              "Fett: \u00C4\u00D6\u00DC \u00E4\u00F6\u00FC. Kursiv: \u00E0la fa\u00E7on de "
              "\u00C9mile.\n"
              "Quotes: \u00ABguillemets \u00BB and \u201Elow \u201C (codes below 128 of the same "
              "fonts).\n"
              "Symbols: \u00A2 \u00A3 \u00A5 \u00A9 \u00AE \u00B0 \u00B5 \u00B6 \u20AC \u00D7 $ "
              "\u2217 \u2022 \u2103\n"
              "Put: [\u00E9][\u00E9]\n");
    // The first document is closed before the second is opened; TearDown closes the second.
    close_document();
    ASSERT_TRUE(open("text/t1_text.dvi"));
    EXPECT_EQ(page(0),
              "Fluffy offices. The affluent officer filled the fjord with waffles. German\n"
              "\u201EAnf\u00FChrung\u201C, French \u00ABguillemets\u00BB and English "
              "\u201Cquotes\u201D \u2014 with dashes 1\u20139.\n"
              "Accents built from two glyphs: M\u0101ori, \u0112ire, \u1E83ords, \u1EF9es and "
              "\u01E7lobal.\n"
              "Symbols: 10 \u2126, 3 \u2127, \u2190 left, right \u2192, \u266A note, "
              "\u27E6brackets\u27E7 and \u2217.\n");
}

}  // namespace
