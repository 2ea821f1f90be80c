// foliovue-render --outline and --links on a hyperref document compiled here
// with latex: the outline is the one hyperref writes for a PDF (its .out
// file: levels and titles; the table of contents: the pages), and the links
// are one rectangle a line of their anchors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/built_programs.h"
#include "support/files.h"
#include "support/tex_installation.h"

namespace {

namespace fs = std::filesystem;

// A PDF string of the .out file as TeX wrote it: octal escapes of UTF-16
// after its byte-order mark (the characters of the fixture are in the BMP).
std::string out_title(const std::string& tex) {
    std::string bytes;
    for (std::size_t i = 0; i < tex.size(); ++i) {
        if (tex[i] == '\\' && i + 3 < tex.size() && std::isdigit(static_cast<unsigned char>(tex[i + 1]))) {
            bytes += static_cast<char>(std::stoi(tex.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            bytes += tex[i];
        }
    }
    if (bytes.rfind("\xFE\xFF", 0) != 0) return bytes;
    std::string utf8;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned code = (static_cast<unsigned char>(bytes[i]) << 8) |
                              static_cast<unsigned char>(bytes[i + 1]);
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(RendererOutline, OutlineIsHyperrefsAndLinksAreRectanglesOfTheirLines) {
    const fs::path renderer = test_support::built_program("foliovue-render");
    if (!fs::exists(renderer)) GTEST_SKIP() << "foliovue-render not built";
    if (std::system("command -v latex >/dev/null 2>&1") != 0 ||
        std::system("kpsewhich hyperref.sty >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no latex with hyperref";
    const test_support::ScratchTexCache cache("outline");
    const fs::path dir = cache.root / "doc";
    fs::create_directories(dir);
    fs::copy_file(fs::path(FOLIOVUE_TEST_DATA) / "latex" / "outline.tex", dir / "outline.tex");
    const std::string latex =
        "cd '" + dir.string() + "' && latex -interaction=nonstopmode outline.tex >/dev/null 2>&1";
    // Twice: the bookmarks and the table of contents come from the first run.
    ASSERT_EQ(std::system(latex.c_str()), 0);
    ASSERT_EQ(std::system(latex.c_str()), 0);

    // The pages of the anchors, from the table of contents.
    std::map<std::string, std::string> anchor_pages;
    const std::regex toc_line(R"(\{([^{}]*)\}\{([^{}]*)\}%$)");
    for (const std::string& line : lines_of(test_support::read_all(dir / "outline.toc"))) {
        std::smatch m;
        if (std::regex_search(line, m, toc_line)) anchor_pages[m[2]] = m[1];
    }
    std::string expected;
    const std::regex out_line(R"(^\\BOOKMARK \[(\d+)\]\[-?\]\{([^{}]*)\}\{([^{}]*)\})");
    for (const std::string& line : lines_of(test_support::read_all(dir / "outline.out"))) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, out_line)) << line;
        ASSERT_TRUE(anchor_pages.count(m[2])) << line;
        expected += std::string(m[1]) + " " + anchor_pages[m[2]] + " " + out_title(m[3]) + "\n";
    }
    ASSERT_EQ(lines_of(expected).size(), 7u);

    const std::string ini = (dir / "test.ini").string();
    std::ofstream(ini) << "[foliovue]\nfontpath=" FOLIOVUE_TEST_DATA "/fixtures/pk/\n"
                          "subfile=" FOLIOVUE_TEST_DATA "/fixtures/fonts.sub\n";
    const auto run = [&](const std::string& arguments, const char* output) {
        const std::string line = "MKTEXPK=0 '" + renderer.string() + "' --ini '" + ini + "' " +
                                 arguments + " '" + (dir / "outline.dvi").string() + "' >'" +
                                 (dir / output).string() + "'";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run("--outline", "outline.txt"), 0);
    EXPECT_EQ(test_support::read_all(dir / "outline.txt"), expected);

    ASSERT_EQ(run("--links --size 100dpi --pages all", "links.txt"), 0);
    std::map<std::string, std::vector<std::vector<int>>> rectangles;
    for (const std::string& line : lines_of(test_support::read_all(dir / "links.txt"))) {
        std::istringstream fields(line);
        std::vector<int> r(5);
        std::string target;
        fields >> r[0] >> r[1] >> r[2] >> r[3] >> r[4] >> target;
        ASSERT_TRUE(fields && r[1] < r[3] && r[2] < r[4]) << line;
        rectangles[target].push_back(r);
    }
    for (const char* target : {"#section.1", "#section*.2", "#section.2", "https://example.org/x",
                               "https://example.org/two", "#subsubsection.1.1.1"})
        EXPECT_TRUE(rectangles.count(target)) << target;
    // The reference to the deep section, then the long link to it on page 4
    // over two lines: two rectangles, one below the other.
    const auto& deep = rectangles["#subsubsection.1.1.1"];
    ASSERT_GE(deep.size(), 4u);
    const auto& first = deep[deep.size() - 2];
    const auto& second = deep.back();
    EXPECT_EQ(first[0], 4);
    EXPECT_EQ(second[0], 4);
    EXPECT_GE(second[2], first[4]);
    // The URL and the reference share their line, and with it their height.
    const auto& url = rectangles["https://example.org/x"].front();
    const auto& accents = rectangles["#section.2"].back();
    EXPECT_EQ(url[2], accents[2]);
    EXPECT_EQ(url[4], accents[4]);
}

}  // namespace
