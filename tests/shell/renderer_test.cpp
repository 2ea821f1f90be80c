// foliovue-render run as a user runs it: its exit status, the boxes it prints
// on standard error, and the steps applied in the order given. The program is
// looked for next to the build's tests directory; without it these tests skip.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path renderer() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "foliovue-render";
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    // Runs the renderer with these arguments; its standard error lands in `errors`.
    int run(const std::string& arguments) {
        const std::string line = "'" + renderer().string() + "' " + arguments + " 2>'" +
                                 (dir / "stderr").string() + "' >/dev/null";
        const int status = std::system(line.c_str());
        errors = read_all(dir / "stderr");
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
         "Foliovue Error:  PRE doesn't occur first--are you sure this is a DVI file?\n"},
        {"--ini '" + (dir / "none.ini").string() + "' " + dvi("basic.dvi"), 1,
         "Error: There are no filepaths specified in your WIN.INI file. \\n\\n Please install "
         "them with the 'filepaths' item on the Options menu.\n"},
        {with_ini("--answer yes --command 108 --size 110dpi " + dvi("missingfont.dvi")), 0,
         "Foliovue Warning: fontsub():  Bad font substitution at line 7 in file "
         "[" FOLIOVUE_TEST_DATA "/fixtures/fonts.sub]: [this line fits neither "
         "form]\\nIgnore further warnings?\n"},  // Yes: no more warnings
        {with_ini("--page 2 --command 106 " + dvi("basic.dvi")), 1, ""},
        {"--size 99dpi " + dvi("basic.dvi"), 2, ""},
        {"--command lastpage " + dvi("basic.dvi"), 2, ""},  // names are case-sensitive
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
