// The renderer's batch mode as a user runs it: every page of a list written
// in one run, the same pixels as one run per page, and clear messages with a
// telling exit status for bad lists, patterns and outputs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/image/png_reader.h"

namespace {

namespace fs = std::filesystem;

// Found from the running test's own path, whatever the working directory: the first parent_path()
// drops the program name, the second its folder, so /b/tests/t gives /b/foliovue-render.
fs::path renderer() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "foliovue-render";
}

// A file that can't be opened reads as an empty string, not as an error.
std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets a scratch folder holding an ini file for the fixture fonts; run() works inside it
// and image() reads the results back from it.
class RendererBatch : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp at once, so dir and prefix stay empty and the test body is
        // not run.
        if (!fs::exists(renderer())) GTEST_SKIP() << "foliovue-render not built";
        // The process id keeps test programs running side by side apart; tests within one process
        // reuse the name after TearDown has removed the folder.
        dir = fs::temp_directory_path() / ("foliovue-batch-" + std::to_string(getpid()));
        fs::create_directories(dir);
        const fs::path ini = dir / "fixtures.ini";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a renderer reads it.
        std::ofstream(ini) << "[foliovue]\nfontpath=" FOLIOVUE_TEST_DATA
                              "/fixtures/pk/\n"
                              "subfile=" FOLIOVUE_TEST_DATA "/fixtures/fonts.sub\n";
        // The blank at the end is needed: run() appends its arguments directly.
        prefix = "'" + renderer().string() + "' --ini '" + ini.string() + "' ";
    }
    void TearDown() override {
        // With an error_code, a failed removal is not thrown out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // Runs the renderer on basic.dvi (three pages) in `dir`; its standard
    // error lands in `errors`.
    int run(const std::string& arguments) {
        // Changing folder first makes relative and default output names land in `dir`. The
        // arguments pass through the shell as they are, so callers quote their patterns
        // themselves.
        const std::string line = "cd '" + dir.string() + "' && " + prefix + arguments +
                                 " '" FOLIOVUE_TEST_DATA "/fixtures/dvi/basic.dvi' 2>stderr";
        const int status = std::system(line.c_str());
        errors = read_all(dir / "stderr");
        // system() returns a wait status, not an exit code. The -1 matches no status expected
        // below.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    platform::Surface image(const std::string& name) const {
        platform::Surface s;
        // ASSERT can't be used in a function that returns a value, so after a failed read the test
        // goes on with the surface as it is.
        EXPECT_TRUE(platform::read_png((dir / name).string(), s)) << name;
        return s;
    }

    fs::path dir;
    std::string prefix;
    std::string errors;
};

TEST_F(RendererBatch, EveryPageIsTheOneThatARunOfItsOwnWrites) {
    // One run per page gives the reference pictures for the batch runs.
    for (int page = 1; page <= 3; ++page) {
        const std::string n = std::to_string(page);
        ASSERT_EQ(run("--page " + n + " -o single" + n + ".png"), 0) << errors;
    }
    ASSERT_EQ(run("--pages all -o 'batch%d.png'"), 0);
    EXPECT_EQ(errors, "[1] [2] [3]\n");
    // Out of order and on two jobs: a file must be named after its page, not its place in the
    // list, so shared003.png holds page 3 although 3 is listed first.
    ASSERT_EQ(run("-q --jobs 2 --pages 3,1-2 -o 'shared%03d.png'"), 0);
    EXPECT_EQ(errors, "");
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const std::string n = std::to_string(page);
        const platform::Surface single = image("single" + n + ".png");
        // The fixed size also keeps two empty surfaces from passing as equal.
        EXPECT_EQ(single.width, 800);
        EXPECT_EQ(single.height, 1100);
        EXPECT_EQ(image("batch" + n + ".png").pixels, single.pixels);
        EXPECT_EQ(image("shared00" + n + ".png").pixels, single.pixels);
    }
    // If the pages looked alike, the comparisons above could not notice a mix-up.
    EXPECT_NE(image("single1.png").pixels, image("single2.png").pixels);
    // Without -o the files are named after the document.
    ASSERT_EQ(run("-q --pages 2-"), 0);
    // "2-" runs to the last page, so pages 2 and 3 are written and page 1 is not.
    EXPECT_EQ(image("basic2.png").pixels, image("single2.png").pixels);
    EXPECT_TRUE(fs::exists(dir / "basic3.png"));
    EXPECT_FALSE(fs::exists(dir / "basic1.png"));
}

TEST_F(RendererBatch, BadListsPatternsAndOutputsSaySoInTheExitStatus) {
    // Ends the messages about the command line itself. A page beyond the end depends on the
    // document, and its message goes without this hint.
    const std::string usage = "\nTry 'foliovue-render --help'.\n";
    struct Case {
        std::string arguments;
        int status;
        std::string errors;
    };
    // Status 2 goes with a refused request, 1 with an output that can't be written, 0 with
    // success.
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
        // EXPECT lets the remaining cases run after one fails.
        EXPECT_EQ(run(c.arguments), c.status);
        EXPECT_EQ(errors, c.errors);
    }
    // "%%" becomes one percent sign and "%d" the page, so '100%%-%d.png' gives 100%-2.png for page
    // 2.
    EXPECT_TRUE(fs::exists(dir / "100%-2.png"));
    // The list 2,4 names a page that exists, yet page 4 must stop the run before page 2 is
    // written.
    EXPECT_FALSE(fs::exists(dir / "p2.png"));  // nothing is written for a bad list
}

}  // namespace
