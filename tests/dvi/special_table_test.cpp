// Which family of specials a special's text goes to: found once, by the
// longest prefix, after leading blanks and without regard to case.
#include "dvi/special_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SpecialTableTest, EachSpecialGoesToTheFamilyOfItsLongestPrefix) {
    struct {
        std::string text;
        const char* family;  // null: no family
    } cases[] = {
        {"ps:SDict begin H.S end", "links"},  // not the transformations' ps:
        {"ps:SDict begin [/View [/XYZ H.V] /Dest (x) /DEST pdfmark end", "links"},
        {"ps:gsave currentpoint currentpoint translate 30 neg rotate", "transformations"},
        {"ps::[begin] 1 0 moveto", "transformations"},
        {"\" newpath 0 0 moveto", "transformations"},
        {"PSfile=\"plot.eps\" llx=0 lly=0 urx=72 ury=72 rwi=720", "figures"},
        {"  psfile=plot.eps hscale=50", "figures"},
        {"header=pstricks.pro", "figures"},
        {"papersize=210mm,297mm", "paper"},
        {"\tpapersize=8.5in,11in", "paper"},
        {"color push rgb 1 0 0", "colours"},
        {"background gray 0.5", "colours"},
        {"html:<a href=\"#sec\">", "links"},
        {"HTML:</a>", "links"},
        {"src:12 chapter.tex", "source marks"},
        {"em:line 1,2", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const auto& c : cases) {
        const special_family* family = family_of(c.text);
        if (c.family == nullptr) {
            EXPECT_EQ(family, nullptr) << c.text;
        } else {
            ASSERT_NE(family, nullptr) << c.text;
            EXPECT_STREQ(family->name, c.family) << c.text;
        }
    }
}

}  // namespace
