// A setting that cannot be saved says so in a box and leaves the profile whole.
#include "shell/saved_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_host.h"
#include "platform/kernel.h"
#include "support/files.h"

namespace {

constexpr uid_t nobody = 65534;

TEST(SavedSettings, AFolderThatCannotBeWrittenGivesABoxAndKeepsTheFile) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("foliovue-readonly-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // The name holds only the process id, so a folder left by an earlier run with the same id is
    // removed first.
    std::filesystem::create_directories(folder);
    const auto profile = folder / "foliovue.ini";
    const std::string before = "[foliovue]\nfontpath=/old/\nsubfile=/old.sub\n";
    std::ofstream(profile, std::ios::binary) << before;
    // With the folder closed as well as the file, a new file cannot be created beside the old one
    // and renamed over it either.
    chmod(folder.c_str(), 0555);
    chmod(profile.c_str(), 0444);

    // Root may write anywhere: the save runs as a user who may not.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit status 2 marks a failed change of user, apart from 1 for a failed check.
        if (geteuid() == 0 && setresuid(nobody, nobody, nobody) != 0) _exit(2);
        platform::HeadlessHost host;
        platform::set_profile_path(profile.string());
        const bool saved = save_setting("fontpath", "/new/");
        const bool one_box = host.boxes().size() == 1 &&
                             host.boxes()[0].text.find(profile.string()) != std::string::npos &&
                             host.boxes()[0].caption == "Foliovue Error";
        // The verdict crosses to the parent only as the exit status. _exit ends the forked copy
        // here, before it could go on into the rest of the test run.
        _exit(!saved && one_box ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(test_support::read_all(profile), before);
    // Entries can be removed only from a writable folder, so its mode is restored first.
    chmod(folder.c_str(), 0755);
    std::filesystem::remove_all(folder);
}

}  // namespace
