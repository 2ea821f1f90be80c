// The profile file: reading keys, writing them back, and broken files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel.h"

namespace {

// Exercises GetProfileString and WriteProfileString against a real file in a folder of the
// process's own. SetUp points the platform at a path there without creating anything, so a test
// starts with no profile until it calls write_file or saves a key. Tests then look at the result
// from two sides: get reads a value back through the interface, while file_text shows the raw
// bytes, which is how unwanted changes elsewhere in the file are caught. The profile path is
// shared by the whole process, so TearDown resets it before deleting the folder.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("foliovue-profile-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; the first-write test
        // needs the folder to be absent.
        std::filesystem::remove_all(folder_);
        path_ = (folder_ / "settings" / "foliovue.ini").string();
        platform::set_profile_path(path_);
    }
    void TearDown() override {
        platform::set_profile_path("");
        std::filesystem::remove_all(folder_);
    }

    void write_file(const std::string& text) {
        // An output stream creates a file but not its folders, so without this the write would
        // silently do nothing.
        std::filesystem::create_directories(folder_ / "settings");
        // Binary mode, here and in file_text, keeps line endings and odd bytes exactly as given.
        std::ofstream(path_, std::ios::binary) << text;
    }
    std::string file_text() const {
        std::ifstream in(path_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Reads one key and also checks that the returned count equals the length of the text,
    // terminating zero left out. A size above the 200 bytes of the local buffer would let the call
    // write past it.
    std::string get(const char* section, const char* key, const char* fallback = "none",
                    std::int16_t size = 90) {
        char buffer[200];
        const std::int16_t n = GetProfileString(section, key, fallback, buffer, size);
        EXPECT_EQ(static_cast<std::size_t>(n), std::string(buffer).size());
        return buffer;
    }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(ProfileTest, MissingFileOrKeyGivesTheDefault) {
    EXPECT_EQ(get("foliovue", "fontpath"), "none");
    // The key exists only under another section, and the section holds only another key; neither
    // may be taken for a match.
    write_file("[foliovue]\nother=1\n[elsewhere]\nfontpath=/x\n");
    EXPECT_EQ(get("foliovue", "fontpath"), "none");
    // A null default counts as an empty string.
    EXPECT_EQ(get("foliovue", "fontpath", nullptr), "");
    EXPECT_EQ(get("absent", "other"), "none");
}

TEST_F(ProfileTest, NamesIgnoreCaseAndValuesAreTrimmed) {
    write_file("; comment\r\n  [FolioVue]  \r\nFontPath =  /usr/share/fonts/pk/ \t\r\nempty=\r\n");
    EXPECT_EQ(get("foliovue", "fontpath"), "/usr/share/fonts/pk/");
    EXPECT_EQ(get("FOLIOVUE", "FONTPATH"), "/usr/share/fonts/pk/");
    // A key that is present with nothing after the equals sign gives its empty value, not the
    // default "none".
    EXPECT_EQ(get("foliovue", "empty"), "");
}

TEST_F(ProfileTest, SizeCountsTheTerminatingZero) {
    const std::string value(150, 'v');
    write_file("[foliovue]\nparams=" + value + "\n");
    // Of 90 bytes one goes to the zero, so 89 of the 150 characters come back; a size of 1 leaves
    // room for the zero alone.
    EXPECT_EQ(get("foliovue", "params", "", 90), value.substr(0, 89));
    EXPECT_EQ(get("foliovue", "params", "", 1), "");
    // The default obeys the same rule.
    EXPECT_EQ(get("foliovue", "absent", "abcdef", 4), "abc");
    char untouched[4] = "xyz";
    // With a size of 0 there is no room even for the zero, so the buffer must stay as it was.
    EXPECT_EQ(GetProfileString("foliovue", "params", "", untouched, 0), 0);
    EXPECT_STREQ(untouched, "xyz");
}

TEST_F(ProfileTest, FirstWriteCreatesFolderAndFile) {
    ASSERT_FALSE(std::filesystem::exists(folder_));
    EXPECT_NE(WriteProfileString("foliovue", "fontpath", "/fonts/"), 0);
    EXPECT_EQ(file_text(), "[foliovue]\nfontpath=/fonts/\n");
    const std::string long_value(600, 'p');
    EXPECT_NE(WriteProfileString("foliovue", "params", long_value.c_str()), 0);
    char buffer[700];
    EXPECT_EQ(GetProfileString("foliovue", "params", "", buffer, sizeof buffer), 600);
}

TEST_F(ProfileTest, RewriteKeepsEverythingElse) {
    const std::string before =
        "; the user's notes\n[windows]\nload=clock\n\n[FolioVue]\nFontPath=/old/\nparams=1 2\n"
        "\n[other]\nkey=value\nstray line\n";
    write_file(before);
    // Line breaks are dropped from the value, giving /new/path; kept, they would leave "path" as a
    // stray line of its own. The key's line also takes the caller's spelling, so FontPath becomes
    // fontpath.
    EXPECT_NE(WriteProfileString("foliovue", "fontpath", "/new/\r\npath"), 0);
    // A new key goes after the section's last entry and before the blank line that parts it from
    // [other]; a new section goes to the end after a blank line.
    EXPECT_NE(WriteProfileString("foliovue", "added", "yes"), 0);
    EXPECT_NE(WriteProfileString("fresh", "k", "v"), 0);
    EXPECT_EQ(file_text(),
              "; the user's notes\n[windows]\nload=clock\n\n[FolioVue]\nfontpath=/new/path\n"
              "params=1 2\nadded=yes\n\n[other]\nkey=value\nstray line\n\n[fresh]\nk=v\n");
    EXPECT_EQ(get("foliovue", "fontpath"), "/new/path");
    // No temporary file is left beside the profile; its lock file stays.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "settings"))
        files.insert(entry.path().filename().string());
    const std::string name = std::filesystem::path(platform::profile_path()).filename().string();
    EXPECT_EQ(files, (std::set<std::string>{name, name + ".lock"}));
}

TEST_F(ProfileTest, GarbageOrUnreadableFileReadsAsEmpty) {
    // The literal is split because a hex escape takes in every hex digit after it, and the E of
    // ELF is one.
    const char binary[] =
        "\x7f"
        "ELF\0\0[[[=]\n=\n[";
    // The explicit length carries the embedded zeros along; built from the pointer alone, the
    // string would end at the first one.
    std::string garbage(binary, sizeof binary - 1);
    garbage += std::string(5000, '\xff');
    write_file(garbage);
    EXPECT_EQ(get("foliovue", "fontpath"), "none");
    EXPECT_NE(WriteProfileString("foliovue", "fontpath", "/f/"), 0);
    EXPECT_EQ(get("foliovue", "fontpath"), "/f/");

    // A folder where the file should be: reads as empty, and writing fails cleanly.
    std::filesystem::remove(path_);
    std::filesystem::create_directories(path_);
    EXPECT_EQ(get("foliovue", "fontpath"), "none");
    EXPECT_EQ(WriteProfileString("foliovue", "fontpath", "/f/"), 0);
}

TEST_F(ProfileTest, OddFilesReadTheFirstEntryOfTheFirstSection) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const std::string long_line(100000, 'x');
    // The search settles on the first matching section: when that one lacks the key, a second
    // section of the same name is not consulted and the default comes back. The very long value is
    // cut to 89 characters by get's size of 90.
    const Case cases[] = {
        {"no newline at the end", "[foliovue]\nfontpath=/last/", "/last/"},
        {"CRLF and a lone CR inside", "[foliovue]\r\nfontpath=/a\rb/\r\n", "/a\rb/"},
        {"a very long line before", "[foliovue]\n" + long_line + "\nfontpath=/f/\n", "/f/"},
        {"a very long value", "[foliovue]\nfontpath=" + long_line + "\n", long_line.substr(0, 89)},
        {"a key before any section", "fontpath=/stray/\n[foliovue]\n", "none"},
        {"the key twice", "[foliovue]\nfontpath=/one/\nFONTPATH=/two/\n", "/one/"},
        {"the section twice", "[foliovue]\nx=1\n[FOLIOVUE]\nfontpath=/second/\n", "none"},
        {"a header not closed", "[foliovue\nfontpath=/open/\n", "none"},
        {"blanks around the equals sign", "[foliovue]\n\t fontpath \t= /b/ \n", "/b/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(c.text);
        EXPECT_EQ(get("foliovue", "fontpath"), c.expected);
    }
}

// A save changes its own line and nothing else: line endings, a byte order
// mark, a missing final newline, blanks, comments and stray bytes stay as they
// were; lines it adds end as the file's lines do.
TEST_F(ProfileTest, RewriteGivesBackEveryByteItDoesNotChange) {
    struct Case {
        const char* what;
        std::string before;
        std::string after;  // once fontpath=/new/ and smooth=1 are saved
    };
    const std::string bom = "\xEF\xBB\xBF";
    // A mark counts as one only at the start of the file. In "x\n" plus the mark's bytes they are
    // an unfinished last line, so a newline ends that line, another makes the blank line before
    // the section, and smooth=1, now last, is left without a newline as the old last line was.
    const Case cases[] = {
        {"CRLF throughout", "; notes\r\n[other]\r\nkey=value\r\n\r\n[foliovue]\r\nfontpath=/old/\r\n",
         "; notes\r\n[other]\r\nkey=value\r\n\r\n[foliovue]\r\nfontpath=/new/\r\nsmooth=1\r\n"},
        {"CRLF, a new section", "[other]\r\nkey=value\r\n",
         "[other]\r\nkey=value\r\n\r\n[foliovue]\r\nfontpath=/new/\r\nsmooth=1\r\n"},
        {"no final newline", "[foliovue]\nfontpath=/old/",
         "[foliovue]\nfontpath=/new/\nsmooth=1"},
        {"no final newline after another key", "[foliovue]\nfontpath=/old/\nparams=1 2",
         "[foliovue]\nfontpath=/new/\nparams=1 2\nsmooth=1"},
        {"a byte order mark", bom + "[foliovue]\r\nfontpath=/old/\r\n",
         bom + "[foliovue]\r\nfontpath=/new/\r\nsmooth=1\r\n"},
        {"a byte order mark alone", bom, bom + "[foliovue]\nfontpath=/new/\nsmooth=1\n"},
        {"a mark's bytes ending the file", "x\n" + bom,
         "x\n" + bom + "\n\n[foliovue]\nfontpath=/new/\nsmooth=1"},
        {"mixed endings, tabs, comments, a lone CR and odd bytes",
         "\t; comment\t\r\n[foliovue]\n\tparams = 1\t2 \r\n# x\ry\xff\x01\nfontpath=/old/\r\n\n",
         "\t; comment\t\r\n[foliovue]\n\tparams = 1\t2 \r\n# x\ry\xff\x01\nfontpath=/new/\r\n"
         "smooth=1\r\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(c.before);
        // Reading before the save shows that a leading mark or mixed endings do not hide the
        // section; cases without an old value must give the empty default.
        EXPECT_EQ(get("foliovue", "fontpath", ""), c.before.find("/old/") != std::string::npos
                                                        ? "/old/"
                                                        : "");
        ASSERT_NE(WriteProfileString("foliovue", "fontpath", "/new/"), 0);
        ASSERT_NE(WriteProfileString("foliovue", "smooth", "1"), 0);
        EXPECT_EQ(file_text(), c.after);
        EXPECT_EQ(get("foliovue", "smooth"), "1");
    }
}

TEST_F(ProfileTest, RewriteOfALinkedProfileReplacesTheFileItPointsTo) {
    write_file("[other]\nkeep=1\n");
    const std::string real = (folder_ / "real.ini").string();
    // The profile becomes a link to real.ini, so replacing path_ itself would leave a plain file
    // there and real.ini unchanged.
    std::filesystem::rename(path_, real);
    std::filesystem::create_symlink(real, path_);
    EXPECT_NE(WriteProfileString("foliovue", "fontpath", "/fonts/"), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(path_));
    // Reading through the link shows the contents of real.ini.
    EXPECT_EQ(file_text(), "[other]\nkeep=1\n\n[foliovue]\nfontpath=/fonts/\n");
}

// Two viewers saving at the same moment: every save takes the lock, so none
// writes back a copy read before the other's save, and no key is lost.
TEST_F(ProfileTest, TwoProcessesSavingAtOnceLoseNoKey) {
    write_file("[foliovue]\nfontpath=/fonts/\n");
    constexpr int saves = 1000;
    const char* writers[] = {"a", "b"};
    std::vector<pid_t> children;
    for (const char* prefix : writers) {
        // The child inherits the profile path set in SetUp, so both children save to the same
        // file.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            for (int i = 0; i < saves; ++i) {
                const std::string key = prefix + std::to_string(i);
                // The save stands to the left of && so that it is still made after an earlier one
                // has failed.
                ok = WriteProfileString("foliovue", key.c_str(), "1") != 0 && ok;
            }
            // Leaves at once: a child that returned would run the rest of the test and TearDown,
            // deleting the folder while the other still writes.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        // Both children must have ended before the keys are counted.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Counts over all 2000 keys, so a loss shows as one number instead of a failure for each key.
    int missing = 0;
    for (const char* prefix : writers) {
        for (int i = 0; i < saves; ++i)
            missing += get("foliovue", (prefix + std::to_string(i)).c_str()) == "1" ? 0 : 1;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(get("foliovue", "fontpath"), "/fonts/");
}

// Puts an environment variable back as it was.
class SavedVariable {
public:
    // Keeps the name's pointer, not a copy, so the name must outlive the object, as a string
    // literal does.
    explicit SavedVariable(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        // Tells an unset variable from one set to an empty string, which the destructor must
        // restore differently.
        had_ = value != nullptr;
        // Copied because a later setenv may invalidate the pointer getenv gave.
        if (had_) value_ = value;
    }
    ~SavedVariable() {
        if (had_)
            setenv(name_, value_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string value_;
};

TEST_F(ProfileTest, DefaultPathFollowsTheEnvironment) {
    // Declared before the first change, so the old values return even if the test ends early.
    SavedVariable ini("FOLIOVUE_INI"), xdg("XDG_CONFIG_HOME"), home("HOME");
    setenv("FOLIOVUE_INI", "/tmp/chosen.ini", 1);
    EXPECT_EQ(platform::default_profile_path(), "/tmp/chosen.ini");
    // Each variable is removed to let the next one decide: FOLIOVUE_INI names the file itself,
    // XDG_CONFIG_HOME the configuration folder, and HOME the folder above .config.
    unsetenv("FOLIOVUE_INI");
    setenv("XDG_CONFIG_HOME", "/xdg", 1);
    EXPECT_EQ(platform::default_profile_path(), "/xdg/foliovue/foliovue.ini");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/reader", 1);
    EXPECT_EQ(platform::default_profile_path(), "/home/reader/.config/foliovue/foliovue.ini");
    // An override wins over the default, and an empty one restores it.
    EXPECT_EQ(platform::profile_path(), path_);
    platform::set_profile_path("");
    EXPECT_EQ(platform::profile_path(), platform::default_profile_path());
}

}  // namespace
