// The SyncTeX file of a document made with latex -synctex=1, read through
// libsynctex and checked against the synctex command on the same file.
#include "dvi/source_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "dvi/specials/source_specials.h"
#include "support/files.h"

namespace {

// The tests put three kinds of input through the source map: literal special strings, a fixture
// document whose answers are compared with those of the installed synctex command, and damaged
// copies of that document's SyncTeX data. Forward search turns a line into a box, and a point
// inside that box is then fed to inverse search, so one loop covers both directions. The open map
// is state shared by the lookup functions: it has to be opened before a lookup and closed before
// the next test.
const std::string latex_dir = std::string(FOLIOVUE_TEST_DATA) + "/latex";

// The "Key:value" lines of a synctex command's result.
std::map<std::string, std::string> synctex_result(const std::string& arguments) {
    std::map<std::string, std::string> result;
    const std::string command = "synctex " + arguments + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    // A missing synctex program usually still yields a pipe, only without output. Both cases end
    // in an empty map, which callers notice by asking for a key they need.
    if (pipe == nullptr) return result;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // Splitting at the first colon leaves later colons in the value. The first value of a key
        // wins, so when several boxes are listed the first one is kept, to be compared with
        // boxes.front().
        const std::size_t colon = text.find(':');
        if (colon != std::string::npos && !result.count(text.substr(0, colon)))
            result[text.substr(0, colon)] = text.substr(colon + 1);
    }
    pclose(pipe);
    return result;
}

TEST(SourceSpecials, TheFormsThatLatexAndOthersWrite) {
    struct Case {
        const char* text;
        bool ok;
        const char* file;
        int line;
    };
    const Case cases[] = {
        {"src:8 synctex.tex", true, "synctex.tex", 8},
        {"src:120chapter.tex", true, "chapter.tex", 120},
        {"src:7", true, "", 7},
        {"src: 7 x.tex", false, "", 0},
        {"src:0 x.tex", false, "", 0},
        {"src:99999999999 x.tex", false, "", 0},
        {"src:x.tex", false, "", 0},
        {"color push Red", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string file;
        int line = 0;
        EXPECT_EQ(parse_source_special(c.text, &file, &line), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(file, c.file) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
    }
}

class SourceMapTest : public ::testing::Test {
protected:
    // This runs after a failed ASSERT too, so no map stays open for the next test.
    void TearDown() override { close_source_map(); }
    const std::string dvi = latex_dir + "/synctex.dvi";
};

// For a sample of lines: the page and box agree with "synctex view", and the
// middle of each box leads back to the line as "synctex edit" says.
TEST_F(SourceMapTest, ForwardAndInverseSearchAgreeWithTheSynctexCommand) {
    ASSERT_TRUE(open_source_map(dvi));
    for (int line : {8, 10, 11, 13, 16, 19, 21}) {
        const auto view =
            synctex_result("view -i " + std::to_string(line) + ":0:synctex.tex -o " + dvi);
        ASSERT_TRUE(view.count("Page")) << "synctex view found nothing for line " << line;
        const std::vector<source_box> boxes = boxes_of_line("synctex.tex", line, 0, -1);
        ASSERT_FALSE(boxes.empty()) << line;
        const source_box& box = boxes.front();
        // Pages count from 0 here and from 1 in the command.
        EXPECT_EQ(box.page + 1, std::stoi(view.at("Page"))) << line;
        EXPECT_NEAR(box.left, std::stod(view.at("h")), 1e-3) << line;
        // The command's v is the lower edge of the box, so the height is subtracted: v 200 and H
        // 10 give a top of 190.
        EXPECT_NEAR(box.top, std::stod(view.at("v")) - std::stod(view.at("H")), 1e-3) << line;
        EXPECT_NEAR(box.width, std::stod(view.at("W")), 1e-3) << line;
        EXPECT_NEAR(box.height, std::stod(view.at("H")), 1e-3) << line;

        const double h = box.left + box.width / 4, v = box.top + box.height / 2;
        char where[64];
        // The trailing colon joins the position to the DVI path appended below, as in
        // "1:150.000:140.000:" and then the path.
        std::snprintf(where, sizeof where, "%d:%.3f:%.3f:", box.page + 1, h, v);
        const auto edit = synctex_result("edit -o " + std::string(where) + dvi);
        ASSERT_TRUE(edit.count("Line")) << line;
        source_place place;
        ASSERT_TRUE(line_at(box.page, h, v, &place)) << line;
        EXPECT_EQ(place.line, std::stoi(edit.at("Line"))) << line;
        EXPECT_EQ(std::filesystem::path(place.file).filename(), "synctex.tex");
    }
    // A file that made nothing, and a page that does not exist.
    EXPECT_TRUE(boxes_of_line("other.tex", 8, 0, -1).empty());
    source_place place;
    EXPECT_FALSE(line_at(5, 100, 100, &place));
}

// A missing, truncated, corrupt or empty SyncTeX file: no map, or a map that
// answers nothing; never a crash.
TEST_F(SourceMapTest, BrokenFilesGiveNoAnswers) {
    std::ifstream in(latex_dir + "/synctex.synctex.gz", std::ios::binary);
    const std::vector<std::uint8_t> good{std::istreambuf_iterator<char>(in), {}};
    // An unreadable fixture gives an empty vector and stops here, before the offsets below could
    // run past its end.
    ASSERT_GT(good.size(), 100u);
    std::vector<std::uint8_t> flipped = good;
    // The first 20 bytes stay intact, so the fixed ten-byte gzip header survives and the damage
    // lies behind it.
    for (std::size_t i = 20; i < flipped.size(); i += 7) flipped[i] ^= 0x5A;
    const std::vector<std::vector<std::uint8_t>> broken = {
        {},
        std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
        std::vector<std::uint8_t>(good.begin(), good.begin() + 12),
        flipped,
        {'S', 'y', 'n', 'c', 'T', 'e', 'X', '\n', 0xFF, 0x00},
    };
    int index = 0;
    for (const auto& bytes : broken) {
        const std::string folder = "broken-synctex-" + std::to_string(index++) + "/";
        const std::string broken_dvi = test_support::write_file(folder + "synctex.dvi", {});
        test_support::write_file(folder + "synctex.synctex.gz", bytes);
        // Either result of opening is accepted and the answers are ignored: the calls only have to
        // return.
        if (open_source_map(broken_dvi)) {
            for (int line : {8, 16, 21}) boxes_of_line("synctex.tex", line, 0, -1);
            source_place place;
            line_at(0, 150, 140, &place);
        }
        // This is also reached when opening failed, so closing must tolerate having no map.
        close_source_map();
    }
    EXPECT_FALSE(open_source_map(test_support::test_dir() + "nothing-here.dvi"));
    EXPECT_FALSE(source_map_open());
}

}  // namespace
