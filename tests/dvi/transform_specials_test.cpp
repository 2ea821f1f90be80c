// The transformation specials as graphicx writes them for dvips, and the
// near misses: the same words with a bad number are malformed, other
// PostScript is raw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dvi/specials/transform_specials.h"

namespace {

// What a and b hold depends on kind: for rotate, a is the angle and b is unused; for scale and
// unscale they are the x and y factors. The other kinds carry zeros that the test does not
// compare.
struct Case {
    const char* text;
    transform_kind kind;
    double a, b;  // angle, or x and y
};

const Case cases[] = {
    {"ps: gsave currentpoint currentpoint translate 90 neg rotate neg exch neg exch translate",
     transform_kind::rotate, 90, 0},
    {"ps: gsave currentpoint\ncurrentpoint translate -30.5 neg\n rotate neg exch neg exch translate",
     transform_kind::rotate, -30.5, 0},
    {"ps: currentpoint grestore moveto", transform_kind::restore, 0, 0},
    {"ps:  currentpoint currentpoint translate 2 2 scale neg exch neg exch translate",
     transform_kind::scale, 2, 2},
    {"ps: currentpoint currentpoint translate -1 1 scale neg exch neg exch translate",
     transform_kind::scale, -1, 1},
    {"ps: currentpoint currentpoint translate 3.31323 5.2057 scale neg exch neg exch translate",
     transform_kind::scale, 3.31323, 5.2057},
    {"ps: currentpoint currentpoint translate 1 -1 div 1 1 div scale neg exch neg exch translate",
     transform_kind::unscale, -1, 1},
    {"ps: currentpoint currentpoint translate 1 4.96985 div 1 .5e1 div scale neg exch neg exch "
     "translate",
     transform_kind::unscale, 4.96985, 5},
    // The words of a pattern with a number that is none, or no sane one.
    {"ps: gsave currentpoint currentpoint translate ninety neg rotate neg exch neg exch translate",
     transform_kind::malformed, 0, 0},
    {"ps: gsave currentpoint currentpoint translate nan neg rotate neg exch neg exch translate",
     transform_kind::malformed, 0, 0},
    {"ps: gsave currentpoint currentpoint translate 1e999 neg rotate neg exch neg exch translate",
     transform_kind::malformed, 0, 0},
    {"ps: currentpoint currentpoint translate 0 1 scale neg exch neg exch translate",
     transform_kind::malformed, 0, 0},
    {"ps: currentpoint currentpoint translate 16#10 1 scale neg exch neg exch translate",
     transform_kind::malformed, 0, 0},
    {"ps: currentpoint currentpoint translate 1 2 div 1 -. div scale neg exch neg exch translate",
     transform_kind::malformed, 0, 0},
    // Other PostScript: a word more or less, another word, other kinds.
    {"ps: gsave currentpoint currentpoint translate 90 neg rotate neg exch neg exch translate x",
     transform_kind::raw_postscript, 0, 0},
    {"ps: currentpoint grestore", transform_kind::raw_postscript, 0, 0},
    {"ps: 0 0 moveto (raw) show", transform_kind::raw_postscript, 0, 0},
    {"ps::[begin] 1 1 scale", transform_kind::raw_postscript, 0, 0},
    {"\" 0 0 moveto (raw) show", transform_kind::raw_postscript, 0, 0},
    {"ps:", transform_kind::raw_postscript, 0, 0},
    {"PS: currentpoint grestore moveto", transform_kind::none, 0, 0},
    {"color push rgb 1 0 0", transform_kind::none, 0, 0},
    {"", transform_kind::none, 0, 0},
};

TEST(TransformSpecialTest, PatternsNearMissesAndOtherSpecials) {
    for (const Case& c : cases) {
        // All cases share the checks below, so the text is what tells a failing one apart.
        SCOPED_TRACE(c.text);
        const transform_special t = parse_transform_special(c.text, std::strlen(c.text));
        EXPECT_EQ(t.kind, c.kind);
        // Angle and factors are compared only for the kinds that set them; a malformed or raw
        // special is judged by its kind alone.
        if (c.kind == transform_kind::rotate) {
            EXPECT_DOUBLE_EQ(t.angle, c.a);
        }
        if (c.kind == transform_kind::scale || c.kind == transform_kind::unscale) {
            EXPECT_DOUBLE_EQ(t.x, c.a);
            EXPECT_DOUBLE_EQ(t.y, c.b);
        }
    }
}

// Input that cannot be handled as a short C string: a zero byte between words, and far more words
// than a pattern has.
TEST(TransformSpecialTest, TextWithZerosAndEndlessTokensIsRaw) {
    // With a blank in place of the zero this would be the restore pattern. The escape ends before
    // the g, which is no octal digit.
    const char with_zero[] = "ps: currentpoint\0grestore moveto";
    // The size less one drops the closing zero but keeps the inner one; strlen would stop after
    // "currentpoint".
    EXPECT_EQ(parse_transform_special(with_zero, sizeof with_zero - 1).kind,
              transform_kind::raw_postscript);
    std::string many = "ps:";
    // This makes 1000 words in 2003 bytes, while the longest pattern above, unscale, has 15 words.
    for (int i = 0; i < 1000; ++i) many += " 1";
    EXPECT_EQ(parse_transform_special(many.data(), many.size()).kind,
              transform_kind::raw_postscript);
}

}  // namespace
