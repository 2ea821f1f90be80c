// The areas of hyperref's links on a page drawn on its paper: on each line,
// one rectangle from the link's first ink to its last, blanks between its
// words included, as high as the line's text, with all of the anchor's ink
// inside.
#include <gtest/gtest.h>

#include <string>

#include "dvi/links.h"
#include "dvi/paper_size.h"
#include "shell/page_image.h"
#include "support/document_test.h"
#include "support/ink_match.h"

namespace {

using LinkAreas = test_support::DocumentTest<>;

bool ink_in(const platform::Surface& image, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (test_support::dark_at(image, x, y)) return true;
    return false;
}

TEST_F(LinkAreas, EachLineOfALinkIsOneRectangleAsHighAsTheLine) {
    test_support::Canvas canvas(800, 1100);
    open(std::string(FOLIOVUE_TEST_DATA) + "/latex/outline.dvi");
    document_open = 1;  // as the window procedure has it after the open
    platform::Surface image;
    int two_word_gaps = 0;
    int broken_link_lines = 0;
    for (const int16 page : {0, 3}) {
        ASSERT_TRUE(render_page_image(page, document_paper(), image));
        ASSERT_FALSE(page_links().empty());
        std::vector<page_link::box> all;
        for (const page_link& link : page_links()) {
            for (const page_link::box& b : link.boxes) {
                SCOPED_TRACE(link.target + " at " + std::to_string(b.left) + "," +
                             std::to_string(b.top));
                all.push_back(b);
                // The anchor's ink lies inside: none just above, below or before.
                EXPECT_FALSE(ink_in(image, b.left, b.top - 1, b.right, b.top));
                EXPECT_FALSE(ink_in(image, b.left, b.bottom, b.right, b.bottom + 1));
                EXPECT_FALSE(ink_in(image, b.left - 1, b.top, b.left, b.bottom));
                // From the first ink to the last.
                EXPECT_TRUE(ink_in(image, b.left, b.top, b.left + 1, b.bottom));
                EXPECT_TRUE(ink_in(image, b.right - 1, b.top, b.right, b.bottom));
                if (link.target == "https://example.org/two")
                    for (int x = b.left; x < b.right; ++x)
                        if (!ink_in(image, x, b.top, x + 1, b.bottom)) ++two_word_gaps;
            }
            if (page == 3 && link.target == "subsubsection.1.1.1") {
                ASSERT_EQ(link.boxes.size(), 2u);
                EXPECT_GT(link.boxes[1].top, link.boxes[0].bottom - 1);
                ++broken_link_lines;
            }
        }
        // Links of one line share its height, whatever their letters.
        for (const page_link::box& a : all)
            for (const page_link::box& b : all)
                if (a.top < b.bottom && b.top < a.bottom) {
                    EXPECT_EQ(a.top, b.top);
                    EXPECT_EQ(a.bottom, b.bottom);
                }
    }
    EXPECT_GT(two_word_gaps, 0) << "the blank between the words is part of the link";
    EXPECT_EQ(broken_link_lines, 1);
}

}  // namespace
