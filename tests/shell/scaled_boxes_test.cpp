// A scaled box with the fonts of the TeX installation: the font at the
// scaled size is made by mktexpk (in a scratch cache) and drawn, as for a
// font the document scales itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi.h"
#include "platform/host.h"
#include "shell_run.h"
#include "support/tex_installation.h"

namespace {

class ScaledBoxes : public ShellRun {};

TEST_F(ScaledBoxes, TheFontAtTheScaledSizeComesFromTheTexInstallation) {
    if (!test_support::have_tex_installation()) GTEST_SKIP() << "no TeX installation";
    test_support::ScratchTexCache cache("scaled-box");
    const test_support::ScratchTmpdir tmp(cache);
    int inked = 0;
    settle([&] {
        ASSERT_EQ(document_open, 1);
        const std::uint32_t paper = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
        for (std::uint32_t pixel : platform::find_window(main_window)->client.rgb())
            inked += pixel != paper;
    });
    run(FOLIOVUE_TEST_DATA "/transforms/scalebox.dvi");
    // cmr10 at Size 100dpi (100.4), and at exactly twice that, not at the
    // table's 2.0736 (208 dpi).
    bool made_at_size = false, made_twice = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache.root)) {
        const std::string name = entry.path().filename().string();
        made_at_size |= name == "cmr10.100pk";
        made_twice |= name == "cmr10.201pk";
    }
    EXPECT_TRUE(made_at_size);
    EXPECT_TRUE(made_twice);
    // Its glyphs drawn.
    EXPECT_GT(inked, 200);
    EXPECT_TRUE(host.boxes().empty());
}

}  // namespace
