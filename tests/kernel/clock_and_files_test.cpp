// The manual clock and OpenFile's existence checks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel.h"

namespace {

// Checks the hand-driven clock, then what OpenFile with OF_EXIST and open_regular_file make of
// real files. The file tests work in a folder named after the process id, set up with a one-byte
// page.dvi and deleted afterwards with whatever a test put in it. The working directory belongs to
// the whole process, so a test that changes it must put it back; the clock test likewise ends with
// the manual clock switched off.
TEST(ClockTest, ManualClockIsDrivenByHandAndWraps) {
    platform::set_manual_clock(true, 0xFFFFFF00u);
    EXPECT_TRUE(platform::clock_is_manual());
    EXPECT_EQ(GetCurrentTime(), 0xFFFFFF00u);
    platform::advance_clock(0x200);
    // 0xFFFFFF00 + 0x200 is 0x100000100, of which 32 bits keep 0x100.
    EXPECT_EQ(GetCurrentTime(), 0x100u);
    platform::set_manual_clock(false);
    EXPECT_FALSE(platform::clock_is_manual());
    const DWORD first = GetCurrentTime();
    // Unsigned subtraction gives the true difference even if the counter wraps between the two
    // readings.
    EXPECT_LE(static_cast<DWORD>(GetCurrentTime() - first), 1000u);
}

class OpenFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("foliovue-openfile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "page.dvi") << "x";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(OpenFileTest, ExistingRegularFileGivesItsAbsoluteName) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    OFSTRUCT info;
    EXPECT_EQ(OpenFile("./page.dvi", &info, OF_EXIST), 0);
    std::filesystem::current_path(previous);
    EXPECT_EQ(std::string(info.szPathName), (folder_ / "page.dvi").string());
}

TEST_F(OpenFileTest, MissingFilesAndFoldersDoNotExist) {
    OFSTRUCT info;
    for (const std::string& name :
         {(folder_ / "absent.dvi").string(), folder_.string(), std::string()}) {
        EXPECT_EQ(OpenFile(name.c_str(), &info, OF_EXIST), HFILE_ERROR) << name;
    }
}

// A program started while a file is open (the editor, Ghostscript) must not
// inherit it.
TEST_F(OpenFileTest, OpenedFilesCloseOnExec) {
    std::FILE* file = open_regular_file((folder_ / "page.dvi").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(fcntl(fileno(file), F_GETFD) & FD_CLOEXEC, 0);
    std::fclose(file);
}

TEST_F(OpenFileTest, LongNamesAreKeptWholeAndTooLongOnesRefused) {
    // Far longer than the 128 bytes of old, and kept whole.
    auto deep = folder_;
    // Six levels of 41 characters, slash included, add 246 to the folder's own length.
    for (int i = 0; i < 6; ++i) deep /= std::string(40, static_cast<char>('a' + i));
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "long.dvi") << "x";
    OFSTRUCT info;
    std::memset(info.reserved, 0x5A, sizeof info.reserved);
    EXPECT_EQ(OpenFile((deep / "long.dvi").c_str(), &info, OF_EXIST), 0);
    EXPECT_EQ(std::string(info.szPathName), (deep / "long.dvi").string());
    EXPECT_EQ(info.reserved[3], 0x5A);

    // A file reached by a relative name whose absolute name is longer than the
    // system allows: refused, never cut to another name.
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    const std::string level(200, 'z');
    // With a PATH_MAX of 4096 this is 21 levels of 201 characters, 4221 in all: too long whatever
    // the folder's own length.
    const int levels = PATH_MAX / 200 + 1;
    for (int i = 0; i < levels; ++i) {
        // Made and entered by short relative names, as one call with the full path would itself
        // exceed the limit.
        ASSERT_EQ(mkdir(level.c_str(), 0700), 0);
        ASSERT_EQ(chdir(level.c_str()), 0);
    }
    std::ofstream("deep.dvi") << "x";
    EXPECT_EQ(OpenFile("deep.dvi", &info, OF_EXIST), HFILE_ERROR);
    std::remove("deep.dvi");
    // Climbs out from the deepest level, because rmdir takes only an empty directory.
    for (int i = 0; i < levels; ++i) {
        ASSERT_EQ(chdir(".."), 0);
        rmdir(level.c_str());
    }
    std::filesystem::current_path(saved);
}

}  // namespace
