// The PostScript layer's reading of specials, dvips's colour stack in its own
// words, and the probes' answers read back from Ghostscript's messages.
#include <gtest/gtest.h>

#include <string>

#include "dvi/postscript_answers.h"
#include "dvi/postscript_program.h"
#include "dvi/specials/postscript_specials.h"

namespace {

struct SpecialCase {
    const char* text;
    layer_special_kind kind;
    bool at_current_point;
    const char* code;
};

TEST(PostScriptSpecials, EachFormReachesTheLayerAsDvipsWritesIt) {
    const SpecialCase cases[] = {
        {"ps: 0 setgray", layer_special_kind::code, true, " 0 setgray"},
        {"ps::[begin] pgfo", layer_special_kind::code, true, " pgfo"},
        {"ps::[end] x", layer_special_kind::code, false, " x"},
        {"ps:: save", layer_special_kind::code, false, " save"},
        {"\" newpath", layer_special_kind::code, true, "@beginspecial @setspecial\n newpath\n@endspecial"},
        {"! /pgfsc{}def", layer_special_kind::literal_header, false, " /pgfsc{}def"},
        {"color push rgb 1 0 0", layer_special_kind::colour, false, ""},
        {"ps: gsave currentpoint currentpoint translate 30 neg rotate neg exch neg exch translate",
         layer_special_kind::transform, true,
         " gsave currentpoint currentpoint translate 30 neg rotate neg exch neg exch translate"},
        // hyperref's marks are the program's own, a plot file is never read.
        {"ps:SDict begin [/View [/XYZ H.V] pdfmark end", layer_special_kind::none, false, ""},
        {"ps: plotfile /etc/passwd", layer_special_kind::none, false, ""},
        {"papersize=210mm,297mm", layer_special_kind::none, false, ""},
        {"header=pstricks.pro", layer_special_kind::none, false, ""},
        {"colorful", layer_special_kind::none, false, ""},
    };
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.text);
        const layer_special s = read_layer_special(c.text);
        EXPECT_EQ(s.kind, c.kind);
        if (c.kind == layer_special_kind::none || c.kind == layer_special_kind::colour) continue;
        EXPECT_EQ(s.at_current_point, c.at_current_point);
        EXPECT_EQ(s.code, c.code);
    }
}

TEST(PostScriptSpecials, TheColourStackSetsTheColourInForceAfterEachSpecial) {
    dvips_colour_stack stack;
    EXPECT_EQ(stack.current(), "Black");
    EXPECT_EQ(stack.apply("color push rgb 1 0 0"), "1 0 0 TeXcolorrgb");
    EXPECT_EQ(stack.apply("color push Red"), "Red");
    EXPECT_EQ(stack.apply("color pop"), "1 0 0 TeXcolorrgb");
    EXPECT_EQ(stack.apply("color pop"), "Black");
    EXPECT_EQ(stack.apply("color pop"), "Black");  // an unbalanced pop changes nothing
    EXPECT_EQ(stack.apply("color push gray 0.5"), "0.5 TeXcolorgray");
    EXPECT_EQ(stack.apply("color cmyk 0 1 0 0"), "0 1 0 0 TeXcolorcmyk");  // replaces the stack
    EXPECT_EQ(stack.apply("color pop"), "Black");
    EXPECT_EQ(stack.apply("ps: 1 0 0 setrgbcolor"), "");
}

// After bop the page's space: pixels from the paper's corner, shifted by
// the raster's rounding. A special's matrix is answered relative to it.
TEST(PostScriptAnswers, MatricesAreReadRelativeToThePageSpace) {
    const std::string tag = probe_tag;
    const std::string messages =
        "junk before\n" + tag + " 0 1.0 0.0 0.0 1.0 0.0 2.0\n" +
        tag + " 1 2.0 0.0 0.0 2.0 10.0 22.0\n" +       // scaled by 2 about (5, 10)... of the page
        tag + " 2 1.0 0.0 0.0 1.0 nan 0.0\n" +         // spoilt: left out
        tag + " 3 1.0 0.0 0.0 1.0 0.0\n" +             // cut short
        tag + " 99 1.0 0.0 0.0 1.0 0.0 0.0\n" +        // no such special
        tag + " 0 5.0 0.0 0.0 5.0 0.0 0.0\n" +         // a second base: the document's own
        tag + " 4 0.0 1.0 -1.0 0.0 3.0 2.0";           // the last line, without its end
    const layer_answers a = read_layer_answers(messages, 4);
    ASSERT_TRUE(a.has_base);
    EXPECT_DOUBLE_EQ(a.base.ty, 2.0);
    ASSERT_EQ(a.after.size(), 2u);
    const ps_matrix& scaled = a.after.at(1);
    EXPECT_DOUBLE_EQ(scaled.a, 2.0);
    EXPECT_DOUBLE_EQ(scaled.tx, 10.0);
    EXPECT_DOUBLE_EQ(scaled.ty, 20.0);
    const ps_matrix& turned = a.after.at(4);
    EXPECT_DOUBLE_EQ(turned.b, 1.0);
    EXPECT_DOUBLE_EQ(turned.c, -1.0);
    EXPECT_DOUBLE_EQ(turned.ty, 0.0);
}

TEST(PostScriptAnswers, WithoutAPageSpaceNothingIsTaken) {
    const std::string tag = probe_tag;
    EXPECT_TRUE(read_layer_answers(tag + " 1 1 0 0 1 0 0\n", 4).after.empty());
    // A flat page space cannot be undone.
    const layer_answers flat = read_layer_answers(tag + " 0 0 0 0 0 0 0\n" + tag + " 1 1 0 0 1 0 0\n", 4);
    EXPECT_FALSE(flat.has_base);
    EXPECT_TRUE(flat.after.empty());
}

}  // namespace
