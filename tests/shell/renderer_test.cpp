// foliovue-render run as a user runs it: its exit status, the boxes it prints
// on standard error, and the steps applied in the order given. The program is
// looked for next to the build's tests directory; without it these tests skip.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
    // Runs the renderer with these arguments; its standard output and error
    // land in `output` and `errors`.
    int run(const std::string& arguments) {
        const std::string line = "'" + renderer().string() + "' " + arguments + " 2>'" +
                                 (dir / "stderr").string() + "' >'" + (dir / "stdout").string() +
                                 "'";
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

}  // namespace
