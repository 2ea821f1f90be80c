// foliovue-render run as a user runs it: its exit status, the boxes it prints
// on standard error, the steps applied in the order given, and its batch mode
// (every page of a list in one run, the same pixels as one run per page, and
// clear messages for bad lists, patterns and outputs). The program is looked
// for next to the build's tests directory; without it these tests skip.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/image/png_reader.h"
#include "support/built_programs.h"
#include "support/dvi_file.h"
#include "support/hsl.h"
#include "support/tex_installation.h"

namespace {

namespace fs = std::filesystem;

using test_support::read_all;

fs::path renderer() {
    return test_support::built_program("foliovue-render");
}

class Renderer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(renderer())) GTEST_SKIP() << "foliovue-render not built";
        test_support::keep_tex_installation_out();
        dir = fs::temp_directory_path() / ("foliovue-render-" + std::to_string(getpid()));
        fs::create_directories(dir);
        ini = dir / "sample.ini";
        std::ofstream(ini) << "[foliovue]\nfontpath=" FOLIOVUE_TEST_DATA
                              "/fixtures/pk/\n"
                              "subfile=" FOLIOVUE_TEST_DATA "/fixtures/fonts.sub\n";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Runs the renderer in `dir` with these arguments, after the shell command
    // `before`; its standard output and error land in `output` and `errors`.
    int run(const std::string& arguments, const std::string& before = "") {
        const std::string line = "cd '" + dir.string() + "' && " + before + "'" +
                                 renderer().string() + "' " +
                                 arguments + " 2>'" + (dir / "stderr").string() + "' >'" +
                                 (dir / "stdout").string() + "'";
        const int status = std::system(line.c_str());
        errors = read_all(dir / "stderr");
        output = read_all(dir / "stdout");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string with_ini(const std::string& rest) { return "--ini '" + ini.string() + "' " + rest; }
    static std::string dvi(const char* name) {
        return std::string("'" FOLIOVUE_TEST_DATA "/fixtures/dvi/") + name + "'";
    }
    static std::string text_dvi(const char* name) {
        return std::string("'" FOLIOVUE_TEST_DATA "/text/") + name + "'";
    }
    std::string png(const char* name) const { return "'" + (dir / name).string() + "'"; }
    // A batch of basic.dvi (three pages) with these arguments.
    int batch(const std::string& arguments) {
        return run(with_ini(arguments + " " + dvi("basic.dvi")));
    }
    platform::Surface image(const std::string& name) const {
        platform::Surface s;
        EXPECT_TRUE(platform::read_png((dir / name).string(), s)) << name;
        return s;
    }

    fs::path dir;
    fs::path ini;
    std::string errors;
    std::string output;
};

TEST_F(Renderer, ExitStatusAndBoxesOnStandardError) {
    struct Case {
        std::string arguments;
        int status;
        std::string errors;
    };
    const Case cases[] = {
        {with_ini("-o " + png("a.png") + " " + dvi("basic.dvi")), 0, ""},
        {with_ini("-o " + png("b.png") + " '" FOLIOVUE_TEST_DATA "/fixtures/dvi/basic.tex'"), 1,
         "foliovue: Foliovue Error:  PRE doesn't occur first--are you sure this is a DVI file?\n"},
        {"--ini '" + (dir / "none.ini").string() + "' -o " + png("c.png") + " " + dvi("basic.dvi"),
         1,
         "foliovue: Error: There are no filepaths specified in your WIN.INI file. Please install "
         "them with the 'filepaths' item on the Options menu.\n"},
        // Yes to the first warning: no more warnings.
        {with_ini("--answer=yes -c 108 --size=110dpi -o" + png("d.png") + " " +
                  dvi("missingfont.dvi")),
         0,
         "foliovue: Foliovue Warning: fontsub():  Bad font substitution at line 7 in file "
         "[" FOLIOVUE_TEST_DATA "/fixtures/fonts.sub]: [this line fits neither form]\n"},
        // A box that is neither an error nor a warning, written all the same.
        {with_ini("-a cancel -c 114 --output=" + png("e.png") + " " + dvi("basic.dvi")), 0,
         "foliovue: Save Parameters: This will save your current margin setting (from the last "
         "ResetMargins) and d.p.i. value to your Win.ini file. \n"},
        {with_ini("--page 2 --command 106 -o " + png("f.png") + " " + dvi("basic.dvi")), 1, ""},
        {"--size 99dpi -o " + png("g.png") + " " + dvi("basic.dvi"), 2, ""},
        {with_ini(dvi("basic.dvi")), 2, ""},  // no -o
        {"-o", 2, ""},
        {"--bogus " + dvi("basic.dvi"), 2, ""},
        {"--command lastpage -o " + png("h.png") + " " + dvi("basic.dvi"), 2,
         ""},  // names are case-sensitive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(c.arguments), c.status);
        if (c.status != 2) {
            EXPECT_EQ(errors, c.errors);
        }
    }
    EXPECT_TRUE(fs::exists(dir / "a.png"));
    EXPECT_TRUE(fs::exists(dir / "b.png"));
    EXPECT_FALSE(fs::exists(dir / "g.png"));
}

TEST_F(Renderer, HelpAndVersionAnswerOnStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        EXPECT_EQ(run(option), 0);
        EXPECT_EQ(output.rfind("Usage: foliovue-render [options] -o FILE.png FILE.dvi\n", 0), 0u);
        EXPECT_NE(output.find("--output=FILE.png"), std::string::npos);
        EXPECT_EQ(errors, "");
    }
    for (const char* option : {"--version", "-V"}) {
        EXPECT_EQ(run(option), 0);
        EXPECT_EQ(output, "foliovue-render " FOLIOVUE_VERSION "\n");
        EXPECT_EQ(errors, "");
    }
}

// One bit per pixel unless asked, whatever the profile says; --smooth and the
// menu item give the same grey page.
TEST_F(Renderer, SmoothTextOnlyWhenAsked) {
    std::ofstream(ini, std::ios::app) << "smooth=1\n";
    ASSERT_EQ(run(with_ini("-o " + png("default.png") + " " + dvi("basic.dvi"))), 0);
    ASSERT_EQ(run(with_ini("-o " + png("off.png") + " --no-smooth " + dvi("basic.dvi"))), 0);
    ASSERT_EQ(run(with_ini("-o " + png("on.png") + " --smooth " + dvi("basic.dvi"))), 0);
    ASSERT_EQ(run(with_ini("-o " + png("item.png") + " --command SmoothText " + dvi("basic.dvi"))),
              0);
    const std::string off = read_all(dir / "off.png");
    EXPECT_TRUE(read_all(dir / "default.png") == off);
    EXPECT_FALSE(read_all(dir / "on.png") == off);
    EXPECT_TRUE(read_all(dir / "item.png") == read_all(dir / "on.png"));
}

// Dark pages only when asked, whatever the profile says; --dark and the menu
// item give the same page. A colour page matches its stored image, and every
// pixel of it, and of a page of figures and PostScript pictures (drawn after
// the page, off the window's thread), keeps the hue and saturation of the
// light page within 0.5 degrees and 0.005, its lightness turned into 1 - L
// within 1/255.
TEST_F(Renderer, DarkPagesOnlyWhenAskedWithHuesKept) {
    std::ofstream(ini, std::ios::app) << "dark=1\n";
    const std::string colour = "'" FOLIOVUE_TEST_DATA "/latex/colour.dvi'";
    ASSERT_EQ(run(with_ini("-o " + png("light.png") + " " + colour)), 0);
    ASSERT_EQ(run(with_ini("-o " + png("dark.png") + " --dark " + colour)), 0);
    ASSERT_EQ(run(with_ini("-o " + png("item.png") + " --command Dark " + colour)), 0);
    EXPECT_TRUE(read_all(dir / "item.png") == read_all(dir / "dark.png"));
    EXPECT_FALSE(read_all(dir / "light.png") == read_all(dir / "dark.png"));

    const std::string golden = FOLIOVUE_TEST_DATA "/golden/colour-1-100dpi-dark.png";
    const char* update = std::getenv("FOLIOVUE_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1" && !fs::exists(golden))
        fs::copy_file(dir / "dark.png", golden);
    EXPECT_TRUE(read_all(dir / "dark.png") == read_all(golden)) << golden;

    // PostScript pictures need the installation's prologues.
    std::vector<std::string> documents = {"figures/figures"};
    std::optional<test_support::ScratchTexCache> cache;
    if (test_support::have_tex_installation()) {
        cache.emplace("dark");
        documents.push_back("pictures/pictures");
    }
    std::vector<std::string> names = {""};
    for (const std::string& figures : documents) {
        const std::string path = "'" FOLIOVUE_TEST_DATA "/" + figures + ".dvi'";
        const std::string name = fs::path(figures).filename().string();
        names.push_back(name + "-");
        for (const char* look : {"light", "dark"}) {
            ASSERT_EQ(run(with_ini("--client 850x1100 -o " + png((name + "-" + look + ".png").c_str()) +
                                   (look[0] == 'd' ? " --dark " : " ") + path)),
                      0)
                << errors;
        }
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const platform::Surface light = image(name + "light.png");
        const platform::Surface dark = image(name + "dark.png");
        ASSERT_EQ(light.width, dark.width);
        ASSERT_EQ(light.height, dark.height);
        const std::vector<std::uint32_t> before = light.rgb(), after = dark.rgb();
        int coloured = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const test_support::Hsl a = test_support::hsl_of(before[i]);
            const test_support::Hsl b = test_support::hsl_of(after[i]);
            coloured += a.s > 0.1;
            ASSERT_NEAR(b.l, 1 - a.l, 1.0 / 255) << "pixel " << i;
            if (a.s == 0) continue;
            ASSERT_NEAR(b.h, a.h, 0.5) << "pixel " << i;
            ASSERT_NEAR(b.s, a.s, 0.005) << "pixel " << i;
        }
        EXPECT_GT(coloured, 100);
    }
}

TEST_F(Renderer, StepsApplyInTheOrderGiven) {
    // A Goto from --command is cancelled; Next then leaves page 1 for page 2,
    // where "--page 2" changes nothing.
    ASSERT_EQ(run(with_ini("-o " + png("steps.png") + " --command 113 --command 140 --page 2 " +
                           dvi("basic.dvi"))),
              0);
    ASSERT_EQ(run(with_ini("-o " + png("named.png") + " --command Goto --command Next --page 2 " +
                           dvi("basic.dvi"))),
              0);
    ASSERT_EQ(run(with_ini("-o " + png("page2.png") + " --page 2 " + dvi("basic.dvi"))), 0);
    ASSERT_EQ(run(with_ini("-o " + png("page3.png") + " --page 3 " + dvi("basic.dvi"))), 0);
    const std::string steps = read_all(dir / "steps.png");
    EXPECT_TRUE(steps == read_all(dir / "page2.png"));
    EXPECT_TRUE(steps == read_all(dir / "named.png"));
    EXPECT_FALSE(steps == read_all(dir / "page3.png"));
}

TEST_F(Renderer, EveryPageIsTheOneThatARunOfItsOwnWrites) {
    for (int page = 1; page <= 3; ++page) {
        const std::string n = std::to_string(page);
        ASSERT_EQ(batch("--page " + n + " -o single" + n + ".png"), 0) << errors;
    }
    ASSERT_EQ(batch("--pages all -o 'batch%d.png'"), 0);
    EXPECT_EQ(errors, "[1] [2] [3]\n");
    ASSERT_EQ(batch("-q --jobs 2 --pages 3,1-2 -o 'shared%03d.png'"), 0);
    EXPECT_EQ(errors, "");
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::string n = std::to_string(page);
        const platform::Surface single = image("single" + n + ".png");
        EXPECT_EQ(single.width, 800);
        EXPECT_EQ(single.height, 1100);
        EXPECT_EQ(image("batch" + n + ".png").rgb(), single.rgb());
        EXPECT_EQ(image("shared00" + n + ".png").rgb(), single.rgb());
    }
    EXPECT_NE(image("single1.png").rgb(), image("single2.png").rgb());
    // Without -o the files are named after the document.
    ASSERT_EQ(batch("-q --pages 2-"), 0);
    EXPECT_EQ(image("basic2.png").rgb(), image("single2.png").rgb());
    EXPECT_TRUE(fs::exists(dir / "basic3.png"));
    EXPECT_FALSE(fs::exists(dir / "basic1.png"));
}

// Figures are made off the window's thread, and each page is written with
// its figures all the same: alone, in a batch and in a forked share of one.
TEST_F(Renderer, PagesAreWrittenWithTheirFigures) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Ghostscript";
    const std::string figures = "'" FOLIOVUE_TEST_DATA "/figures/figures.dvi'";
    ASSERT_EQ(run(with_ini("-o single.png " + figures)), 0) << errors;
    ASSERT_EQ(run(with_ini("-q --jobs 2 --pages 1,4 -o 'batch%d.png' " + figures)), 0) << errors;
    const auto blue_pixels = [](const platform::Surface& s) {
        const std::vector<std::uint32_t> pixels = s.rgb();
        return std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) {
            return (p & 0xFF) > 0xA0 && (p >> 16 & 0xFF) < 0x60;
        });
    };
    const platform::Surface single = image("single.png");
    EXPECT_GT(blue_pixels(single), 1000);  // the plot's triangles
    EXPECT_EQ(image("batch1.png").rgb(), single.rgb());
    // A triangle drawn by its header's procedure, not the frame of a figure that failed.
    const std::vector<std::uint32_t> stamp = image("batch4.png").rgb();
    EXPECT_GT(std::count(stamp.begin(), stamp.end(), 0u), 2000);
}

// Sizes given first and a page number then are where the document opens (one
// load, no page drawn on the way); the pixels are those of the same steps taken
// after an open at the profile's Size on page 1. A blank before a page number
// keeps the Goto after the open, and a Goto to page 1 changes nothing, so the
// "after" runs take that path.
TEST_F(Renderer, OpeningAtTheAskedSizeAndPageDrawsWhatTheStepsAfterTheOpenDraw) {
    const std::string after = "--page ' 1' ";
    struct Case {
        std::string straight;  // writes the page straight.png
        std::string stepwise;  // writes stepwise.png
    };
    const Case cases[] = {
        {"--page 3 -o straight.png", after + "--page 3 -o stepwise.png"},
        {"--page 7 -o straight.png", after + "--page 7 -o stepwise.png"},  // beyond the end
        {"--size 300dpi --client 2400x3300 -o straight.png",
         after + "--size 300dpi --client 2400x3300 -o stepwise.png"},
        {"--size 40dpi --size 300dpi --page 2 --command Next -o straight.png",
         after + "--size 300dpi --page 2 --command Next -o stepwise.png"},
        {"--size 300dpi --pages 2 -o straight.png",
         after + "--size 300dpi --page ' 2' -o stepwise.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.straight);
        ASSERT_EQ(batch(c.straight), 0) << errors;
        ASSERT_EQ(batch(c.stepwise), 0) << errors;
        EXPECT_EQ(image("straight.png").rgb(), image("stepwise.png").rgb());
    }
    // The shared batch at 300dpi: each process draws its pages as one run per
    // page after an open at 100dpi does.
    ASSERT_EQ(batch("-q --size 300dpi --jobs 3 --pages 3,1-2 -o 'shared%d.png'"), 0) << errors;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::string n = std::to_string(page);
        ASSERT_EQ(batch(after + "--size 300dpi --page ' " + n + "' -o stepwise" + n + ".png"), 0);
        EXPECT_EQ(image("shared" + n + ".png").rgb(), image("stepwise" + n + ".png").rgb());
    }
    EXPECT_NE(image("shared1.png").rgb(), image("shared2.png").rgb());
}

// Any list the syntax allows is drawn or refused. Seven thousand repeats of the
// shown page are written one after the other, on an eighth of the usual stack
// (each page used to call the next, and the stack ran out); a list that
// repeats one page needs no %d. A list of more pages than one run writes is
// refused before anything is drawn.
TEST_F(Renderer, LongListsAreDrawnOrRefused) {
    std::string repeats = "1";
    std::string counter = "[1]";
    for (int k = 1; k < 7000; ++k) {
        repeats += ",1";
        counter += " [1]";
    }
    ASSERT_EQ(batch("--client 8x8 --pages " + repeats + " -o /dev/null"), 0) << errors;
    EXPECT_EQ(errors, counter + "\n");
    ASSERT_EQ(run(with_ini("--client 8x8 -q --pages " + repeats + " -o /dev/null " +
                           dvi("basic.dvi")),
                  "ulimit -s 1024 && "),
              0)
        << errors;

    test_dvi::DviPlan plan;
    plan.pages = 998;  // the most a document may have
    const std::vector<std::uint8_t> long_dvi = test_dvi::build_dvi(plan).data;
    std::ofstream(dir / "long.dvi", std::ios::binary)
        .write(reinterpret_cast<const char*>(long_dvi.data()),
               static_cast<std::streamsize>(long_dvi.size()));
    std::string alls = "all";
    for (int k = 1; k < 1003; ++k) alls += ",all";  // 1,000,994 pages
    const std::pair<std::string, int> outputs[] = {
        {"-o 'l%d.png'", 2}, {"--text -o l.txt", 1}, {"-o l.pdf", 1}};
    for (const auto& [output, status] : outputs) {
        SCOPED_TRACE(output);
        EXPECT_EQ(run(with_ini("--pages " + alls + " " + output + " long.dvi")), status);
        EXPECT_EQ(errors, "foliovue-render: the page list names more than 1000000 pages\n");
    }
    EXPECT_FALSE(fs::exists(dir / "l1.png"));
}

TEST_F(Renderer, BadListsPatternsAndOutputsSaySoInTheExitStatus) {
    const std::string usage = "\nTry 'foliovue-render --help'.\n";
    struct Case {
        std::string arguments;
        int status;
        std::string errors;
    };
    const Case cases[] = {
        {"--pages 2,4 -o 'p%d.png'", 2,
         "foliovue-render: page 4 is beyond the end of the document (3 pages)\n"},
        {"--pages 3-7 -o 'p%d.png'", 2,
         "foliovue-render: page 7 is beyond the end of the document (3 pages)\n"},
        {"--jobs 3 --pages 5- -o 'p%d.png'", 2,
         "foliovue-render: page 5 is beyond the end of the document (3 pages)\n"},
        {"--pages 3-2", 2,
         "foliovue-render: --pages: '3-2' in the page list '3-2' is none of N, N-M (M at "
         "least N), N- and all" +
             usage},
        {"--pages 1,,2", 2,
         "foliovue-render: --pages: '' in the page list '1,,2' is none of N, N-M (M at least "
         "N), N- and all" +
             usage},
        {"--pages 0", 2,
         "foliovue-render: --pages: '0' in the page list '0' is none of N, N-M (M at least "
         "N), N- and all" +
             usage},
        {"--pages 1-2 -o one.png", 2,
         "foliovue-render: -o needs %d for the page number when --pages names more than one "
         "page: one.png" +
             usage},
        {"--pages 1-2 -o 'p%s%d.png'", 2,
         "foliovue-render: -o: the output name 'p%s%d.png' may hold one %d or %0Nd for the "
         "page number, and %% for a percent sign" +
             usage},
        {"--pages 1 --jobs 0", 2,
         "foliovue-render: --jobs wants a number from 1 to 64, not 0" + usage},
        {"-q --pages 1-3 -o '/nonexistent/p%d.png'", 1,
         "foliovue-render: cannot write /nonexistent/p1.png\n"},
        {"--pages 2 -o '100%%-%d.png'", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(batch(c.arguments), c.status);
        EXPECT_EQ(errors, c.errors);
    }
    EXPECT_TRUE(fs::exists(dir / "100%-2.png"));
    EXPECT_FALSE(fs::exists(dir / "p2.png"));  // nothing is written for a bad list
}

// By default the pages are shared among processes, one a core: eight pages
// written to pipes are all written when the second is read first, which one
// process, blocked on the first, never does.
TEST_F(Renderer, TheDefaultWritesPagesInSeveralProcessesAtOnce) {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0 || CPU_COUNT(&cores) < 2)
        GTEST_SKIP() << "one core";
    test_dvi::DviPlan plan;
    plan.pages = 8;
    const std::vector<std::uint8_t> eight = test_dvi::build_dvi(plan).data;
    std::ofstream(dir / "eight.dvi", std::ios::binary)
        .write(reinterpret_cast<const char*>(eight.data()),
               static_cast<std::streamsize>(eight.size()));
    const std::string pages = "--client 8x8 --pages all ";
    ASSERT_EQ(run(with_ini("-q --jobs 1 " + pages + "-o 'one%d.png' eight.dvi")), 0) << errors;
    // The renderer in the background, its second page read before its first.
    const std::string line =
        "cd '" + dir.string() + "' && for p in 1 2 3 4 5 6 7 8; do mkfifo fifo$p.png; done && "
        "{ timeout 20 '" + renderer().string() + "' " +
        with_ini(pages + "-o 'fifo%d.png' eight.dvi") +
        " 2>stderr & } ; timeout 20 sh -c 'for p in 2 1 3 4 5 6 7 8; do "
        "cat fifo$p.png >read$p.png; done'; wait $!";
    const int status = std::system(line.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_all(dir / "stderr"), "[1] [2] [3] [4] [5] [6] [7] [8]\n");
    for (int page = 1; page <= 8; ++page) {
        SCOPED_TRACE(page);
        const std::string n = std::to_string(page);
        EXPECT_TRUE(read_all(dir / ("read" + n + ".png")) == read_all(dir / ("one" + n + ".png")));
    }
}

// A shared batch says what one process says: the counter in the list's order,
// a page that cannot be written once, and the same exit status and files.
TEST_F(Renderer, ASharedBatchSaysWhatOneProcessSays) {
    fs::create_directories(dir / "d1");
    fs::create_directories(dir / "d3");
    const std::string lists[] = {"all", "3,2,1", "3,1,3,1,2,2", "1,3,1,3,1,3"};
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        const std::string arguments = "--pages " + list + " -o 'd%d/p.png'";
        const int alone = batch("--jobs 1 " + arguments);
        const std::string alone_errors = errors;
        const std::string alone_files = read_all(dir / "d1/p.png") + read_all(dir / "d3/p.png");
        for (const char* jobs : {"--jobs 3 ", "--jobs 64 ", ""}) {
            SCOPED_TRACE(jobs);
            fs::remove(dir / "d1/p.png");
            fs::remove(dir / "d3/p.png");
            EXPECT_EQ(batch(jobs + arguments), alone);
            EXPECT_EQ(errors, alone_errors);
            if (alone == 0) {
                EXPECT_TRUE(read_all(dir / "d1/p.png") + read_all(dir / "d3/p.png") == alone_files);
            }
        }
    }
    ASSERT_EQ(batch("--jobs 1 --pages 3,2,1 -o 'd%d/p.png'"), 1);
    EXPECT_EQ(errors, "[3] \nfoliovue-render: cannot write d2/p.png\n");
}

TEST_F(Renderer, TextOfPagesWithFormFeeds) {
    ASSERT_EQ(
        run(with_ini("--text --pages all -o " + png("all.txt") + " " + text_dvi("ot1_text.dvi"))),
        0);
    ASSERT_EQ(run(with_ini("--text --pages 1 -o " + png("1.txt") + " " + text_dvi("ot1_text.dvi"))),
              0);
    ASSERT_EQ(
        run(with_ini("--text --pages 2- -o " + png("2-3.txt") + " " + text_dvi("ot1_text.dvi"))),
        0);
    const std::string all = read_all(dir / "all.txt");
    EXPECT_EQ(all, read_all(dir / "1.txt") + read_all(dir / "2-3.txt"));
    EXPECT_EQ(std::count(all.begin(), all.end(), '\f'), 3);
    EXPECT_EQ(all.substr(0, 22), "Ligatures and quotes. ");

    // Without --pages, the page shown; without -o, standard output.
    ASSERT_EQ(run(with_ini("--text --page 3 " + text_dvi("ot1_text.dvi"))), 0);
    EXPECT_EQ(output,
              "Page three holds the xylophone, the word that is found nowhere else.\n3\n\f");

    EXPECT_EQ(run(with_ini("--text --pages 4 " + text_dvi("ot1_text.dvi"))), 1);
    EXPECT_EQ(errors, "foliovue-render: page 4 is beyond the end of the document (3 pages)\n");
    // Without --text, --pages writes the pages as PNG files.
    EXPECT_EQ(run(with_ini("-q --pages 1 " + text_dvi("ot1_text.dvi"))), 0);
    EXPECT_TRUE(fs::exists(dir / "ot1_text1.png"));
    EXPECT_EQ(run(with_ini("--text --pages 2-1 " + text_dvi("ot1_text.dvi"))), 2);
}

// The words of a text in NFC, with a hyphen at a line end joined to a word
// that goes on in lower case on the next line.
std::vector<std::string> words_of(std::string text, bool join_hyphens) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    std::string normal;
    nfc->normalize(icu::UnicodeString::fromUTF8(text), status).toUTF8String(normal);
    // Latin Modern writes \"\i as a dotless i and a combining diaeresis.
    for (std::size_t at; (at = normal.find("\u0131\u0308")) != std::string::npos;)
        normal.replace(at, 4, "\u00EF");
    if (join_hyphens) {
        for (std::size_t at = 0; (at = normal.find("-\n", at)) != std::string::npos;) {
            if (at + 2 < normal.size() && std::islower(static_cast<unsigned char>(normal[at + 2])))
                normal.erase(at, 2);
            else
                ++at;
        }
    }
    std::istringstream in(normal);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The same words in the same order as pdftotext gives of the same source
// made by pdfLaTeX with Latin Modern (stored with the fixture: make.sh).
TEST_F(Renderer, TextMatchesPdftotextOfTheSameSource) {
    for (const char* name : {"ot1_text", "t1_text"}) {
        SCOPED_TRACE(name);
        const std::string dvi_name = std::string(name) + ".dvi";
        const fs::path ours = dir / (std::string(name) + ".txt");
        const int status = run(with_ini("--text --pages all -o '" + ours.string() + "' " +
                                        text_dvi(dvi_name.c_str())));
        ASSERT_EQ(status, 0) << errors;
        std::string reference = read_all(fs::path(FOLIOVUE_TEST_DATA) / "text" /
                                         (std::string(name) + ".pdftotext.txt"));
        // Latin Modern's text companion names its ohm and mho glyphs as W and M.
        for (const auto& [theirs, right] :
             {std::pair<std::string, std::string>{"10 W", "10 \u2126"}, {"3 M", "3 \u2127"}}) {
            const std::size_t at = reference.find(theirs);
            if (at != std::string::npos) reference.replace(at, theirs.size(), right);
        }
        EXPECT_EQ(words_of(read_all(ours), false), words_of(reference, true));
    }
}

// Times through mathptmx: virtual fonts over Type 1 fonts whose map entries
// name 8r.enc, read through the glyph lists of the TeX installation.
TEST_F(Renderer, TextOfFontsWithEncodingFilesMatchesPdftotext) {
    if (!test_support::have_tex_installation()) GTEST_SKIP() << "no TeX installation";
    const test_support::ScratchTexCache cache("encoding-files");
    const fs::path ours = dir / "times_text.txt";
    ASSERT_EQ(run(with_ini("--text -o '" + ours.string() + "' " + text_dvi("times_text.dvi"))), 0)
        << errors;
    std::string reference =
        read_all(fs::path(FOLIOVUE_TEST_DATA) / "text" / "times_text.pdftotext.txt");
    // The Greek letters of mathptmx come from the Symbol font, whose map
    // entry names no encoding file.
    const std::size_t alpha = reference.find("\u03B1");
    ASSERT_NE(alpha, std::string::npos);
    reference.replace(alpha, 2, "\uFFFD");
    EXPECT_EQ(words_of(read_all(ours), false), words_of(reference, true));
}

// Ink: any pixel not white.
bool inked_at(const platform::Surface& image, int x, int y) {
    constexpr std::uint32_t paper_green = 0xF0;
    return x >= 0 && y >= 0 && x < image.width && y < image.height &&
           ((image.at(x, y) >> 8) & 0xFF) < paper_green;
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool has_file_named(const fs::path& root, const std::string& name) {
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename() == name) return true;
    return false;
}

// Pixels of `a` and `b` that differ, where both have pixels.
int pixels_differing(const platform::Surface& a, const platform::Surface& b) {
    int differing = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) differing += a.at(x, y) != b.at(x, y);
    return differing;
}

std::string command_output(const std::string& command, const fs::path& listing) {
    if (std::system((command + " >" + listing.string()).c_str()) != 0) return "(failed)";
    return read_all(listing);
}

TEST_F(Renderer, PdfOfPagesOnLetterPaperAsTheWindowDrawsThem) {
    if (std::system("command -v pdftoppm >/dev/null && command -v pdffonts >/dev/null") != 0)
        GTEST_SKIP() << "pdftoppm and pdffonts (poppler-utils) are not installed";
    // At 600 dpi with fonts that mktexpk makes for it; without a TeX
    // installation at Size 300dpi from our PK tree. The glyphs are the
    // characters of Type 3 fonts; no page is an image.
    const fs::path listing = dir / "listing.txt";
    for (const bool tex_fonts : {false, true}) {
        SCOPED_TRACE(tex_fonts);
        if (tex_fonts && !test_support::have_tex_installation()) continue;
        std::optional<test_support::ScratchTexCache> cache;
        if (tex_fonts) cache.emplace("pdf");
        ASSERT_EQ(run(with_ini("-o " + png("all.pdf") + " --pages all " + dvi("basic.dvi"))), 0)
            << errors;
        const std::string info = command_output("pdfinfo " + png("all.pdf"), listing);
        EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
        EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
        const std::string fonts = command_output("pdffonts " + png("all.pdf"), listing);
        EXPECT_GE(count_of(fonts, "Type 3"), 2u) << fonts;
        const std::string images = command_output("pdfimages -list " + png("all.pdf"), listing);
        EXPECT_EQ(count_of(images, "\n"), 2u) << images;  // the heading only
        // Our tree has 597 dpi fonts (the table's nearest entry): the 600
        // dpi files are asked of the installation all the same, and made.
        if (cache) {
            EXPECT_TRUE(has_file_named(cache->root, "cmr10.600pk"));
        }
    }

    // Page 2 of a PDF at Size 100dpi, rendered at 100 dpi, against the window
    // at Size 100dpi with the DVI origin one inch in, as on paper: the same
    // pixels, whether the PDF renderer smooths or not. Smooth text leaves
    // paper alone: its grey would come out as black blots.
    ASSERT_EQ(
        run(with_ini("--size 100dpi -o " + png("all.pdf") + " --pages 2 " + dvi("basic.dvi"))), 0);
    ASSERT_EQ(run(with_ini("--smooth --size 100dpi -o " + png("smooth.pdf") + " --pages 2 " +
                           dvi("basic.dvi"))),
              0);
    std::ofstream(ini, std::ios::app) << "params=10 1.0 1.0\n";
    ASSERT_EQ(run(with_ini("--page 2 -o " + png("window.png") + " " + dvi("basic.dvi"))), 0);
    platform::Surface window;
    ASSERT_TRUE(platform::read_png((dir / "window.png").string(), window));
    int ink = 0;
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) ink += inked_at(window, x, y);
    EXPECT_GT(ink, 5000);
    for (const char* pdf : {"all.pdf", "smooth.pdf"}) {
        for (const char* smoothing : {"-aa no -aaVector no", "-aa yes -aaVector yes"}) {
            SCOPED_TRACE(std::string(pdf) + " " + smoothing);
            ASSERT_EQ(std::system(("pdftoppm -r 100 " + std::string(smoothing) +
                                   " -f 1 -l 1 -singlefile -png " + png(pdf) + " " + png("paper"))
                                      .c_str()),
                      0);
            platform::Surface paper;
            ASSERT_TRUE(platform::read_png((dir / "paper.png").string(), paper));
            EXPECT_EQ(paper.width, 850);
            EXPECT_EQ(paper.height, 1100);
            EXPECT_EQ(pixels_differing(window, paper), 0);
        }
    }
}

// Pixels of `a` unlike those of `b` by more than `tolerance` in a channel,
// where both have pixels.
int pixels_unlike(const platform::Surface& a, const platform::Surface& b, int tolerance) {
    int unlike = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x)
            for (int shift = 0; shift <= 16; shift += 8) {
                const int p = static_cast<int>((a.at(x, y) >> shift) & 0xFF);
                const int q = static_cast<int>((b.at(x, y) >> shift) & 0xFF);
                if (std::abs(p - q) > tolerance) {
                    ++unlike;
                    break;
                }
            }
    return unlike;
}

// Colours, colour boxes, figures, PostScript pictures and turned, scaled and
// mirrored boxes arrive as they are drawn: the
// PDF at Size 100dpi, rendered at 100 dpi, has the window's pixels with the
// DVI origin one inch in, each colour within one step of a channel (PDF
// colours are fractions).
TEST_F(Renderer, PdfKeepsColoursAndFigures) {
    if (std::system("command -v pdftoppm >/dev/null") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    if (std::system("command -v gs >/dev/null") != 0) GTEST_SKIP() << "no Ghostscript";
    struct Case {
        const char* dvi;
        const char* page;
        int colours;  // at least, in the window
    };
    const Case cases[] = {
        {"latex/colour.dvi", "1", 4},
        {"latex/colour.dvi", "2", 3},
        {"figures/figures.dvi", "1", 20},
        {"pictures/pictures.dvi", "1", 2},
        {"pictures/pictures.dvi", "2", 2},
        {"transforms/transforms.dvi", "1", 2},
        {"transforms/scalebox.dvi", "1", 2},
        {"figures/figturn.dvi", "1", 20},
    };
    std::ofstream(ini, std::ios::app) << "params=10 1.0 1.0\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dvi) + " page " + c.page);
        const std::string dvi_path = "'" FOLIOVUE_TEST_DATA "/" + std::string(c.dvi) + "'";
        ASSERT_EQ(run(with_ini("--size 100dpi -o " + png("page.pdf") + " --pages " + c.page + " " +
                               dvi_path)),
                  0)
            << errors;
        ASSERT_EQ(run(with_ini("--client 850x1100 --size 100dpi --page " + std::string(c.page) +
                               " -o " + png("window.png") + " " + dvi_path)),
                  0)
            << errors;
        ASSERT_EQ(std::system(("pdftoppm -r 100 -aa no -aaVector no -singlefile -png " +
                               png("page.pdf") + " " + png("paper"))
                                  .c_str()),
                  0);
        platform::Surface window, paper;
        ASSERT_TRUE(platform::read_png((dir / "window.png").string(), window));
        ASSERT_TRUE(platform::read_png((dir / "paper.png").string(), paper));
        std::set<std::uint32_t> colours;
        for (int y = 0; y < window.height; ++y)
            for (int x = 0; x < window.width; ++x) colours.insert(window.at(x, y));
        EXPECT_GE(static_cast<int>(colours.size()), c.colours);
        EXPECT_EQ(pixels_unlike(window, paper, 1), 0);
    }
}

// The PDF's text, as pdftotext reads it from the fonts' text maps, is the
// page's text: the same words in the same order, accents, ligatures and
// hyphenated words included.
TEST_F(Renderer, PdfTextIsThePagesText) {
    if (std::system("command -v pdftotext >/dev/null") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const fs::path ours = dir / "t1_text.txt";
    ASSERT_EQ(run(with_ini("--text --pages all -o '" + ours.string() + "' " +
                           text_dvi("t1_text.dvi"))),
              0)
        << errors;
    ASSERT_EQ(run(with_ini("--size 300dpi -o " + png("t1_text.pdf") + " --pages all " +
                           text_dvi("t1_text.dvi"))),
              0)
        << errors;
    const fs::path theirs = dir / "t1_text.pdftotext.txt";
    ASSERT_EQ(std::system(("pdftotext " + png("t1_text.pdf") + " " + theirs.string()).c_str()), 0);
    const std::vector<std::string> words = words_of(read_all(ours), false);
    EXPECT_GT(words.size(), 40u);
    EXPECT_EQ(words_of(read_all(theirs), true), words);
}

// hyperref's links are the file's link annotations: to named targets of
// the file, wherever their pages lie, and to URIs, one annotation a link.
TEST_F(Renderer, PdfLinksLeadWhereTheWindowsLinksLead) {
    const std::string links_dvi = "'" FOLIOVUE_TEST_DATA "/latex/links-dvips.dvi'";
    ASSERT_EQ(run(with_ini("--size 100dpi -o " + png("links.pdf") + " --pages all " + links_dvi)),
              0)
        << errors;
    const std::string pdf = read_all(dir / "links.pdf");
    EXPECT_EQ(count_of(pdf, "/Subtype /Link"), 5u);
    EXPECT_EQ(count_of(pdf, "/Dest (middle)"), 1u);
    EXPECT_EQ(count_of(pdf, "/Dest (far)"), 2u);
    EXPECT_EQ(count_of(pdf, "/Dest (section.1)"), 1u);
    EXPECT_EQ(count_of(pdf, "/URI (https://example.org/a b)"), 1u);
    // The targets, each once, in the file's table of names.
    for (const char* name : {"(middle) [", "(far) [", "(section.1) ["})
        EXPECT_EQ(count_of(pdf, name), 1u) << name;
}

// hyperref's bookmarks are the file's outline, nested as they are, titles
// in Unicode; a PDF of some pages keeps the entries of those pages, a child
// of an entry left out under the entry above it.
TEST_F(Renderer, PdfOutlineIsTheDocumentsBookmarks) {
    const std::string outline_dvi = "'" FOLIOVUE_TEST_DATA "/latex/outline.dvi'";
    ASSERT_EQ(run(with_ini("--size 100dpi -o " + png("all.pdf") + " --pages all " + outline_dvi)),
              0)
        << errors;
    const std::string all = read_all(dir / "all.pdf");
    EXPECT_EQ(count_of(all, "/Title "), 7u);
    EXPECT_EQ(count_of(all, "/Type /Outlines"), 1u);
    // Caf\'e na\"ive, and the title of \texorpdfstring with an alpha.
    EXPECT_EQ(count_of(all, "/Title <FEFF00430061006600E90020006E006100EF00760065>"), 1u);
    EXPECT_EQ(count_of(all, "/Title <FEFF005400680065002003B1002000720075006C0065>"), 1u);
    const std::size_t nested = all.find("/Title (A nested part)");
    ASSERT_NE(nested, std::string::npos);
    EXPECT_NE(all.find("/Parent", nested), std::string::npos);

    ASSERT_EQ(run(with_ini("--size 100dpi -o " + png("some.pdf") + " --pages 2-3 " + outline_dvi)),
              0)
        << errors;
    const std::string some = read_all(dir / "some.pdf");
    EXPECT_EQ(count_of(some, "/Title (Getting started)"), 0u);
    EXPECT_EQ(count_of(some, "/Title (A nested part)"), 0u);
    EXPECT_EQ(count_of(some, "/Title (Deeper still)"), 1u);
    EXPECT_EQ(count_of(some, "/Title "), 4u);  // and the last section lies on page 4
}

// The paper of the document's papersize special (LaTeX's geometry package
// with a4paper and dvips), every page on it.
// flood.eps paints a grey square far larger than the paper around the frame
// in its box. In the window at Size 300dpi all of the sheet it covers is
// drawn; on paper at 600 dpi that sheet is more than a figure's raster may
// hold, and the figure is drawn in its box, as clipped, not left out.
TEST_F(Renderer, AFigurePaintingTheWholeSheetIsDrawnInItsBoxWhenTooLarge) {
    if (!test_support::have_tex_installation() ||
        std::system("command -v gs >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no TeX installation or Ghostscript";
    const test_support::ScratchTexCache cache("flood");
    const std::string flood = "'" FOLIOVUE_TEST_DATA "/figures/flood.dvi'";
    ASSERT_EQ(run(with_ini("-c Warnings --size 300dpi -o " + png("flood.png") + " " + flood)), 0);
    EXPECT_EQ(errors, "");
    const platform::Surface window = image("flood.png");
    // 0.9 setgray, as the client's surface keeps it.
    auto light_grey = [](std::uint32_t rgb) {
        const std::uint32_t green = rgb >> 8 & 0xFF;
        return green > 0xD8 && green < 0xF0;
    };
    EXPECT_TRUE(light_grey(window.at(0, 0)));
    EXPECT_TRUE(light_grey(window.at(window.width - 1, window.height - 1)));
    ASSERT_EQ(run(with_ini("-c Warnings --pages 1 -o " + png("flood.pdf") + " " + flood)), 0);
    EXPECT_EQ(errors, "");
}

TEST_F(Renderer, PdfOnThePaperOfTheDocumentsPapersizeSpecial) {
    if (std::system("command -v pdfinfo >/dev/null") != 0)
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    ASSERT_EQ(run(with_ini("-o " + png("a4.pdf") + " --pages all " + text_dvi("a4_paper.dvi"))), 0)
        << errors;
    const fs::path listing = dir / "listing.txt";
    ASSERT_EQ(std::system(("pdfinfo -f 1 -l 2 " + png("a4.pdf") + " >" + listing.string()).c_str()),
              0);
    const std::string info = read_all(listing);
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    1 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
}

}  // namespace
