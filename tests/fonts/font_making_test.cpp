// Font names from a document that must never reach mktexpk's command line.
#include <gtest/gtest.h>

#include "fonts/font_making.h"

// Queues each name and checks at once, with no wait between, that its job has already failed with
// the refusal text; the empty name is refused like the others.
TEST(FontMaking, NamesThatCouldPassForOptionsOrPathsAreNeverMade) {
    const char* const names[] = {"-x", "--destdir", ".hidden", "../cmr10", "cm/r10",
                                 "cmr10;rm", "cmr 10", "$(id)", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        queue_font_making(name, 300, 0);
        EXPECT_EQ(font_job(name, 300), font_job_state::failed);
        EXPECT_EQ(font_job_log_tail(name, 300), "The font's name is not one that mktexpk is given.");
    }
    // Nine refused requests leave nothing pending, so making already counts as done.
    EXPECT_TRUE(font_making_done(true));
    abort_font_making();
}
