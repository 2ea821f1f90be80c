// The Ghostscript runner on its own: a page comes back at the size asked; a
// program that fails, draws no page or will not end (even one that closes its
// standard output first) gives nothing, within its time limit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "dvi/ghostscript.h"

namespace {

constexpr int time_limit_ms = 500;
constexpr int slack_ms = 1500;  // starting gs and killing it

bool have_gs() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

TEST(Ghostscript, DrawsAPageAtTheSizeAsked) {
    if (!have_gs()) GTEST_SKIP() << "no Ghostscript";
    const auto r = run_ghostscript("0 0 moveto 20 10 lineto 20 0 lineto fill showpage\n", 20, 10,
                                   5000);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width, 20);
    EXPECT_EQ(r->height, 10);
    ASSERT_EQ(r->rgb.size(), 20u * 10 * 3);
    // The bottom right corner is filled, the top left is not (rows top first).
    EXPECT_LT(r->rgb[(9 * 20 + 19) * 3], 128);
    EXPECT_EQ(r->rgb[0], 255);
}

TEST(Ghostscript, GivesNothingForWhatCannotBeDrawn) {
    if (!have_gs()) GTEST_SKIP() << "no Ghostscript";
    const char* const programs[] = {
        "0 0 moveto undefined_name showpage\n",  // an error
        "0 0 moveto 10 10 lineto stroke\n",      // no page
        "{} loop\n",                             // never ends
        "(%stdout) (w) file closefile {} loop\n",
        "showpage showpage\n",  // two pages: more than was asked for
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(run_ghostscript(program, 30, 30, time_limit_ms));
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        EXPECT_LT(took.count(), time_limit_ms + slack_ms);
    }
}

}  // namespace
