// foliovue run as a user runs it from a terminal: --help and --version, and
// what it does without a display. The program is looked for next to the
// build's tests directory; without it these tests skip.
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

fs::path viewer() {
    return test_support::built_program("foliovue");
}

class ViewerProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(viewer())) GTEST_SKIP() << "foliovue not built";
        dir = fs::temp_directory_path() / ("foliovue-program-" + std::to_string(getpid()));
        fs::create_directories(dir / "tmp");
        fs::create_directories(dir / "work");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Runs foliovue in `dir/work` with only these variables set (no display
    // unless given); its output lands in `output` and `errors`.
    int run(const std::string& environment, const std::string& arguments) {
        const std::string line = "cd '" + (dir / "work").string() + "' && env -i HOME='" +
                                 dir.string() + "' TMPDIR='" + (dir / "tmp").string() + "' " +
                                 environment + " '" + viewer().string() + "' " + arguments + " >'" +
                                 (dir / "stdout").string() + "' 2>'" + (dir / "stderr").string() +
                                 "'";
        const int status = std::system(line.c_str());
        output = read_all(dir / "stdout");
        errors = read_all(dir / "stderr");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string output;
    std::string errors;
};

TEST_F(ViewerProgram, HelpAndVersionAnswerOnStandardOutputWithOrWithoutADisplay) {
    for (const char* environment : {"", "QT_QPA_PLATFORM=offscreen"}) {
        SCOPED_TRACE(environment);
        for (const char* help : {"--help", "-h"}) {
            EXPECT_EQ(run(environment, help), 0);
            EXPECT_EQ(output.rfind("Usage: foliovue [", 0), 0u) << help;
            EXPECT_NE(output.find("--version"), std::string::npos);
            EXPECT_EQ(errors, "");
        }
        for (const char* version : {"--version", "-V"}) {
            EXPECT_EQ(run(environment, version), 0);
            EXPECT_EQ(output, "foliovue " FOLIOVUE_VERSION "\n") << version;
            EXPECT_EQ(errors, "");
        }
    }
}

TEST_F(ViewerProgram, WithoutADisplayItSaysSoAndWritesNoFile) {
    // A name of its own, so that no file of another run can be mistaken for ours.
    const std::string stem = "nodisplay-" + std::to_string(getpid());
    const fs::path document = dir / (stem + ".dvi");
    fs::copy_file(FOLIOVUE_TEST_DATA "/fixtures/dvi/basic.dvi", document);
    EXPECT_EQ(run("", "'" + document.string() + "'"), 1);
    EXPECT_NE(errors.find("foliovue: no display"), std::string::npos) << errors;
    EXPECT_EQ(output, "");
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    EXPECT_TRUE(fs::is_empty(dir / "work"));
    EXPECT_FALSE(fs::exists(fs::path("/tmp") / (stem + "-page1.png")));
    EXPECT_FALSE(fs::exists(dir / (stem + "-page1.png")));
}

}  // namespace
