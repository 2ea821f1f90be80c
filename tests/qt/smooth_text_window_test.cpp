// "Smooth text" in the real window: checked for a new profile, turned off
// from the Options menu with the page drawn again where it was, and still off
// after a restart.
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/commands.h"
#include "core/smoothing.h"
#include "core/state.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/qt/client_view.h"
#include "platform/qt/main_window.h"
#include "platform/user.h"
#include "viewer_session.h"
#include "support/files.h"

namespace {

// Pixels neither paper nor text colour: the grey edges of smooth glyphs.
int grey_pixels() {
    const platform::Window* w = platform::find_window(main_window);
    if (!w) return 0;
    const std::uint32_t paper = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
    const std::uint32_t text = platform::surface_pixel(GetSysColor(COLOR_WINDOWTEXT));
    int grey = 0;
    for (std::uint32_t pixel : w->client.rgb()) grey += pixel != paper && pixel != text;
    return grey;
}

class SmoothTextWindow : public QtViewerTest {
protected:
    void TearDown() override {
        QtViewerTest::TearDown();
        reset_smoothing();
    }
};

TEST_F(SmoothTextWindow, TheItemTogglesKeepsTheViewAndSurvivesARestart) {
    smooth_preset = smooth_source::profile;  // as the window program sets it
    auto scrolled = std::make_shared<double>();
    auto thumb = std::make_shared<int>();
    then([&] {
        EXPECT_TRUE(item_checked(command_smooth));
        EXPECT_GT(grey_pixels(), 0);
        QTest::keyClick(window()->client(), Qt::Key_Down, Qt::ShiftModifier);
    });
    then([&, scrolled, thumb] {
        *scrolled = y_scroll;
        *thumb = vertical_bar()->value();
        EXPECT_NE(*scrolled, 0.0);
        choose("Options", "Smooth text");
    });
    then([&, scrolled, thumb] {
        EXPECT_FALSE(item_checked(command_smooth));
        EXPECT_EQ(grey_pixels(), 0);
        EXPECT_DOUBLE_EQ(y_scroll, *scrolled);
        EXPECT_EQ(vertical_bar()->value(), *thumb);
        choose("File", "Exit");
    });
    ASSERT_TRUE(run(sample_dvi().string()));
    const std::string profile = test_support::read_all(platform::profile_path());
    EXPECT_NE(profile.find("smooth=0"), std::string::npos);

    // A new start on the same profile.
    QtViewerTest::TearDown();
    QtViewerTest::SetUp();
    std::ofstream(platform::profile_path()) << profile;
    then([&] {
        EXPECT_FALSE(item_checked(command_smooth));
        EXPECT_EQ(grey_pixels(), 0);
        choose("Options", "Smooth text");
    });
    then([&] {
        EXPECT_TRUE(item_checked(command_smooth));
        EXPECT_GT(grey_pixels(), 0);
        choose("File", "Exit");
    });
    ASSERT_TRUE(run(sample_dvi().string()));
    EXPECT_NE(test_support::read_all(platform::profile_path()).find("smooth=1"), std::string::npos);
}

}  // namespace
