// The Ghostscript runner on its own: a page comes back at the size asked; a
// program that fails, draws no page or will not end (even one that closes its
// standard output first) gives nothing, within its time limit; a program
// reaches no file of the temporary folder it was started under; the extent a
// program paints, and the reading of gs's report of it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "dvi/ghostscript.h"
#include "support/files.h"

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

// Each file operation a figure might try on the temporary folder of the
// program that runs gs: if any succeeds, the page is black. The folder gs
// itself is given may be written, and is gone after the run.
TEST(Ghostscript, ReachesNoFileOfTheTemporaryFolderItWasStartedUnder) {
    if (!have_gs()) GTEST_SKIP() << "no Ghostscript";
    test_support::TempDir outside;
    const std::string dir = outside.path();
    std::ofstream(dir + "kept") << "a file of the user's";
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old != nullptr ? old : "";
    setenv("TMPDIR", dir.c_str(), 1);
    const std::string program =
        "/reached false def\n"
        "{ (" + dir + "written) (w) file closefile /reached true def } stopped pop\n"
        "{ (" + dir + "kept) deletefile /reached true def } stopped pop\n"
        "{ (" + dir + "kept) (r) file closefile /reached true def } stopped pop\n"
        "{ (" + dir + "kept) (" + dir + "moved) renamefile /reached true def } stopped pop\n"
        "{ (TMPDIR) getenv { (/left) concatstrings (w) file closefile } if } stopped pop\n"
        "reached { 0 0 moveto 30 0 lineto 30 30 lineto 0 30 lineto fill } if showpage\n";
    const auto r = run_ghostscript(program, 30, 30, 5000);
    if (old != nullptr) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rgb[(15 * 30 + 15) * 3], 255) << "a file outside gs's own folder was reached";
    EXPECT_EQ(test_support::read_all(dir + "kept"), "a file of the user's");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"kept"}) << "written, moved, or gs's folder left behind";
}

TEST(Ghostscript, FindsWhatAProgramPaintsCutToThePage) {
    if (!have_gs()) GTEST_SKIP() << "no Ghostscript";
    // A square from (10, 5) to (30, 25), and a line off the page's right edge.
    const auto e = ghostscript_painted_extent(
        "10 5 moveto 20 0 rlineto 0 20 rlineto -20 0 rlineto fill\n"
        "4 setlinewidth 0 40 moveto 500 40 lineto stroke showpage\n",
        100, 60, 5000);
    ASSERT_TRUE(e);
    // gs counts the pixels a shape touches: up to one beyond its outline.
    constexpr double pixel = 1;
    EXPECT_DOUBLE_EQ(e->left, 0);
    EXPECT_NEAR(e->bottom, 5, pixel);
    EXPECT_DOUBLE_EQ(e->right, 100);
    EXPECT_NEAR(e->top, 42, pixel);
    const auto blank = ghostscript_painted_extent("showpage\n", 100, 60, 5000);
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->empty());
    EXPECT_FALSE(ghostscript_painted_extent("{} loop\n", 100, 60, time_limit_ms));
}

// The report's last line counts (a program may print one of its own before
// it), cut to the page; a report without four finite numbers gives none.
TEST(Ghostscript, ReadsTheLastExtentOfTheReport) {
    const struct {
        const char* report;
        bool read;
        double left, bottom, right, top;
    } cases[] = {
        {"%%HiResBoundingBox: 1 2 3 4\n%%HiResBoundingBox: 5.5 6 7 8.25\n", true, 5.5, 6, 7, 8.25},
        {"%%HiResBoundingBox: -5 -1e300 1e9 30\n", true, 0, 0, 100, 30},
        {"%%HiResBoundingBox: 0 0 nan 4\n", false, 0, 0, 0, 0},
        {"%%HiResBoundingBox: 0 0 inf 4\n", false, 0, 0, 0, 0},
        {"%%HiResBoundingBox: 1 2 3\n", false, 0, 0, 0, 0},
        {"%%BoundingBox: 1 2 3 4\n", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        const auto e = read_painted_extent(c.report, 100, 60);
        ASSERT_EQ(e.has_value(), c.read);
        if (!e) continue;
        EXPECT_DOUBLE_EQ(e->left, c.left);
        EXPECT_DOUBLE_EQ(e->bottom, c.bottom);
        EXPECT_DOUBLE_EQ(e->right, c.right);
        EXPECT_DOUBLE_EQ(e->top, c.top);
    }
}

}  // namespace
