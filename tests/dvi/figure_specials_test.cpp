// The figure specials as graphicx and the epsf macros write them, and the
// malformed ones, which are figure specials that are not drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "dvi/specials/figure_specials.h"

namespace {

struct Case {
    const char* text;
    bool figure;  // is_figure_special
    bool parsed;
    const char* file;
    double width_bp, height_bp;
    double angle = 0;
    bool clip = false;
};

const Case cases[] = {
    {"PSfile=\"plot.eps\" llx=0 lly=0 urx=144 ury=72 rwi=2160 ", true, true, "plot.eps", 216, 108},
    {"PSfile=\"a b.eps\" llx=10 lly=20 urx=110 ury=70 rwi=500 rhi=1000", true, true, "a b.eps", 50, 100},
    {"PSfile=\"p.eps\" llx=0 lly=0 urx=100 ury=50 rhi=250", true, true, "p.eps", 50, 25},
    {"psfile=plot.eps llx=0 lly=0 urx=144 ury=72 hscale=50 vscale=25", true, true, "plot.eps", 72, 18},
    {"  PSFILE=p.eps llx=-10.5 lly=0 urx=10.5 ury=1 clip angle=30", true, true, "p.eps", 21, 1, 30,
     true},
    // graphicx's clip option ends the special; a word that merely begins
    // with clip is not the flag.
    {"PSfile=\"p.eps\" llx=0 lly=0 urx=10 ury=10 rwi=100 clip", true, true, "p.eps", 10, 10, 0,
     true},
    {"PSfile=\"p.eps\" llx=0 lly=0 urx=10 ury=10 clipped", true, true, "p.eps", 10, 10},
    {"psfile=p.eps urx=72 ury=72", true, true, "p.eps", 72, 72},
    // Malformed: no name, no box, an empty box, a number that is not one,
    // an unclosed quote, an absurd size.
    {"PSfile= llx=0 lly=0 urx=1 ury=1", true, false, nullptr, 0, 0},
    {"PSfile=\"p.eps\" llx=0 lly=0", true, false, nullptr, 0, 0},
    {"PSfile=\"p.eps\" llx=5 lly=0 urx=5 ury=1", true, false, nullptr, 0, 0},
    {"PSfile=\"p.eps\" llx=0 lly=0 urx=1x ury=1", true, false, nullptr, 0, 0},
    {"PSfile=\"p.eps\" llx=0 lly=0 urx=nan ury=1", true, false, nullptr, 0, 0},
    {"PSfile=\"p.eps llx=0 lly=0 urx=1 ury=1", true, false, nullptr, 0, 0},
    {"PSfile=\"p.eps\" llx=0 lly=0 urx=1 ury=1 rwi=1e300", true, false, nullptr, 0, 0},
    // Other specials.
    {"header=l3backend-dvips.pro", false, false, nullptr, 0, 0},
    {"papersize=614.295pt,794.96999pt", false, false, nullptr, 0, 0},
    {"ps: gsave", false, false, nullptr, 0, 0},
    {"", false, false, nullptr, 0, 0},
};

TEST(FigureSpecial, ReadsWhatGraphicxAndEpsfWriteAndRefusesTheMalformed) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::size_t length = std::strlen(c.text);
        EXPECT_EQ(is_figure_special(c.text, length), c.figure);
        const auto f = parse_figure_special(c.text, length);
        ASSERT_EQ(f.has_value(), c.parsed);
        if (!f) continue;
        EXPECT_EQ(f->file, c.file);
        EXPECT_DOUBLE_EQ(f->width_bp, c.width_bp);
        EXPECT_DOUBLE_EQ(f->height_bp, c.height_bp);
        EXPECT_DOUBLE_EQ(f->angle, c.angle);
        EXPECT_EQ(f->clip, c.clip);
    }
}

// The special's length bounds the reading: a name runs to the end, never past it.
TEST(FigureSpecial, ReadsNoFurtherThanItsLength) {
    const char text[] = "PSfile=\"p.eps\" llx=0 lly=0 urx=10 ury=10 rwi=9999";
    const auto f = parse_figure_special(text, std::strlen(text) - 5);  // "rwi=9999" cut to "rwi"
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->width_bp, 10);
}

}  // namespace
