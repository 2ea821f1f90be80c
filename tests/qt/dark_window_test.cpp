// View > Dark in the real window: off for a new profile, the shown page turned
// dark (paper black, ink white) where it was, light again, and the choice kept
// in the profile for the next start.
#include <QImage>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "core/commands.h"
#include "core/state.h"
#include "platform/kernel.h"
#include "platform/qt/client_view.h"
#include "platform/qt/main_window.h"
#include "shell/dark_pages.h"
#include "support/files.h"
#include "viewer_session.h"

namespace {

// The paper in the corner of the client area as the screen shows it.
QRgb shown_paper(platform::MainWindow* window) {
    return window->client()->grab().toImage().pixel(2, 2) & 0xFFFFFFu;
}

class DarkWindow : public QtViewerTest {
protected:
    void TearDown() override {
        QtViewerTest::TearDown();
        dark_pages = false;
    }
};

TEST_F(DarkWindow, TheItemTogglesKeepsTheViewAndSurvivesARestart) {
    auto scrolled = std::make_shared<double>();
    then([&] {
        EXPECT_FALSE(item_checked(command_dark));
        EXPECT_EQ(shown_paper(window()), 0xFFFFFFu);
        QTest::keyClick(window()->client(), Qt::Key_Down, Qt::ShiftModifier);
    });
    then([&, scrolled] {
        *scrolled = y_scroll;
        EXPECT_NE(*scrolled, 0.0);
        choose("View", "Dark");
    });
    then([&, scrolled] {
        EXPECT_TRUE(item_checked(command_dark));
        EXPECT_EQ(shown_paper(window()), 0x000000u);
        EXPECT_DOUBLE_EQ(y_scroll, *scrolled);
        choose("File", "Exit");
    });
    ASSERT_TRUE(run(sample_dvi().string()));
    const std::string profile = test_support::read_all(platform::profile_path());
    EXPECT_NE(profile.find("dark=1"), std::string::npos);

    // A new start on the same profile is dark at once; the item turns it light.
    QtViewerTest::TearDown();
    QtViewerTest::SetUp();
    std::ofstream(platform::profile_path()) << profile;
    then([&] {
        EXPECT_TRUE(item_checked(command_dark));
        EXPECT_EQ(shown_paper(window()), 0x000000u);
        choose("View", "Dark");
    });
    then([&] {
        EXPECT_FALSE(item_checked(command_dark));
        EXPECT_EQ(shown_paper(window()), 0xFFFFFFu);
        choose("File", "Exit");
    });
    ASSERT_TRUE(run(sample_dvi().string()));
    EXPECT_NE(test_support::read_all(platform::profile_path()).find("dark=0"), std::string::npos);
}

}  // namespace
