// The Open dialog's string helpers: the directory and the pattern of what was
// typed, and the default extension.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/open_dialog.h"

namespace {

// Checks how the dialog takes typed text apart and completes it, by calling the helpers directly
// with no window or dialog. A typed spec is first split into directory and pattern, an extension
// is then derived from the pattern, and that extension is later appended to a bare name. Each
// helper reports through its return value whether the result fits the caller's buffer. Deriving
// the extension also changes the viewer's global default, so that state is reset between cases.
struct SplitCase {
    const char* file_spec;
    const char* directory;
    const char* pattern;
};

TEST(SplitFileSpec, SplitsAfterTheLastSlash) {
    const SplitCase cases[] = {
        {"/usr/share/tex/*.dvi", "/usr/share/tex/", "*.dvi"},
        {"docs/*.tex", "docs/", "*.tex"},
        {"*.tex", "", "*.tex"},
        {"/", "/", ""},
        {"a/b/", "a/b/", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Both buffers start with junk so that an empty part, such as the directory of "*.tex",
        // must be written as an empty string rather than left alone.
        char directory[dialog_path_size] = "junk";
        char pattern[file_pattern_size] = "junk";
        ASSERT_TRUE(
            split_file_spec(c.file_spec, directory, sizeof directory, pattern, sizeof pattern))
            << c.file_spec;
        EXPECT_STREQ(directory, c.directory) << c.file_spec;
        EXPECT_STREQ(pattern, c.pattern) << c.file_spec;
    }
}

TEST(SplitFileSpec, RefusesPartsLongerThanTheirBuffers) {
    char directory[8] = "keep";
    char pattern[file_pattern_size] = "keep";
    // 13 characters fit the pattern buffer, 14 do not.
    EXPECT_TRUE(
        split_file_spec("d/abcdefghij*.x", directory, sizeof directory, pattern, sizeof pattern));
    EXPECT_STREQ(pattern, "abcdefghij*.x");
    std::strcpy(pattern, "keep");
    EXPECT_FALSE(
        split_file_spec("d/abcdefghijk*.x", directory, sizeof directory, pattern, sizeof pattern));
    // "toolongdir/" is 11 characters and cannot fit in 8 bytes. The pattern "*.x" would fit, yet
    // it must stay "keep": a refusal of either part leaves the pattern unwritten.
    EXPECT_FALSE(
        split_file_spec("toolongdir/*.x", directory, sizeof directory, pattern, sizeof pattern));
    EXPECT_STREQ(pattern, "keep");
}

TEST(DefaultExtension, TakenOnlyFromAPatternWithAPlainExtension) {
    struct Case {
        const char* pattern;
        const char* after;
    };
    const Case cases[] = {
        {"*.tex", ".tex"}, {"*.*", ".dvi"}, {"paper*", ".dvi"},    {"a.b*c", ".dvi"},
        {"*.t.x", ".t.x"}, {"*.", "."},     {"*.texinfo", ".dvi"},  // longer than 5 characters:
                                                                    // refused, never cut
    };
    for (const auto& c : cases) {
        // Back to ".dvi" before each case; otherwise ".tex" from the first would remain where a
        // later pattern gives no extension.
        reset_viewer_state();
        take_default_extension(c.pattern);
        EXPECT_STREQ(default_extension, c.after) << c.pattern;
    }
    char extension[default_extension_size];
    EXPECT_FALSE(pattern_extension("*.texinfo", extension, sizeof extension));
    EXPECT_TRUE(pattern_extension("*.abcd", extension, sizeof extension));
    EXPECT_STREQ(extension, ".abcd");
}

TEST(DefaultExtension, AppendedOnlyToANameWithoutAnyDot) {
    struct Case {
        const char* name;
        const char* result;
    };
    // A dot anywhere counts, even in the directory part, so "../paper" stays as it is. Having
    // nothing to append still returns true.
    const Case cases[] = {
        {"paper", "paper.dvi"},   {"paper.tex", "paper.tex"},     {"paper.", "paper."},
        {"../paper", "../paper"}, {"dir/paper", "dir/paper.dvi"},
    };
    for (const auto& c : cases) {
        char name[128];
        std::strcpy(name, c.name);
        ASSERT_TRUE(add_default_extension(name, sizeof name, ".dvi"));
        EXPECT_STREQ(name, c.result);
    }
}

TEST(DefaultExtension, RefusedWhenTheNameWouldNotFit) {
    char name[128];
    const std::string fits(123, 'a');  // 123 + 4 = 127 characters
    std::strcpy(name, fits.c_str());
    EXPECT_TRUE(add_default_extension(name, sizeof name, ".dvi"));
    EXPECT_EQ(std::strlen(name), 127u);

    // 124 + 4 = 128 characters leave no room for the terminating null in 128 bytes, and the
    // refused name must come back unchanged.
    const std::string too_long(124, 'a');
    std::strcpy(name, too_long.c_str());
    EXPECT_FALSE(add_default_extension(name, sizeof name, ".dvi"));
    EXPECT_EQ(std::string(name), too_long);
}

}  // namespace
