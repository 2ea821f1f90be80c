// foliovue-render run as a user runs it: its exit status, the boxes it prints
// on standard error, the steps applied in the order given, and its batch mode
// (every page of a list in one run, the same pixels as one run per page, and
// clear messages for bad lists, patterns and outputs). The program is looked
// for next to the build's tests directory; without it these tests skip.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/image/png_reader.h"
#include "support/built_programs.h"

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
    // Runs the renderer in `dir` with these arguments; its standard output and
    // error land in `output` and `errors`.
    int run(const std::string& arguments) {
        const std::string line = "cd '" + dir.string() + "' && '" + renderer().string() + "' " +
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
        EXPECT_EQ(image("batch" + n + ".png").pixels, single.pixels);
        EXPECT_EQ(image("shared00" + n + ".png").pixels, single.pixels);
    }
    EXPECT_NE(image("single1.png").pixels, image("single2.png").pixels);
    // Without -o the files are named after the document.
    ASSERT_EQ(batch("-q --pages 2-"), 0);
    EXPECT_EQ(image("basic2.png").pixels, image("single2.png").pixels);
    EXPECT_TRUE(fs::exists(dir / "basic3.png"));
    EXPECT_FALSE(fs::exists(dir / "basic1.png"));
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

}  // namespace
