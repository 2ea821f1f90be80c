// A second start of the viewer (the program itself, as an editor starts it)
// hands its forward search to the window that already shows the document: the
// window turns to the line's page and marks it, and the second start exits 0.
#include <QElapsedTimer>
#include <QProcess>
#include <cstdlib>
#include <functional>

#include "core/state.h"
#include "platform/qt/instance_channel.h"
#include "viewer_session.h"

namespace {

class ForwardSearchWindow : public QtViewerTest {};

TEST_F(ForwardSearchWindow, ASecondStartHandsItsRequestToTheRunningWindow) {
    const std::filesystem::path data(FOLIOVUE_TEST_DATA);
    const std::string dvi = (data / "latex" / "synctex.dvi").string();
    // The channel's private folder inside this test's own.
    const std::filesystem::path runtime = folder_ / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    write_profile(data / "fixtures" / "pk", data / "fixtures" / "fonts.sub");
    const platform::InstanceChannel channel(*host_, "Foliovue");
    ASSERT_TRUE(channel.listening());

    // The second start is the program itself, as an editor runs it.
    QProcess second;
    then([&] {
        ASSERT_EQ(document_open, 1);
        EXPECT_EQ(current_page, 0);
        second.start(FOLIOVUE_PROGRAM,
                     {"--forward-search", "synctex.tex:19", QString::fromStdString(dvi)});
    });
    QElapsedTimer waited;
    waited.start();
    std::function<void()> wait_for_exit = [&] {
        // Its request is served while this loop runs between the steps.
        if (second.state() != QProcess::NotRunning && waited.elapsed() < 20000) {
            second.waitForFinished(2);
            then(wait_for_exit);
            return;
        }
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(current_page, 1);
        EXPECT_FALSE(platform::find_window(main_window)->highlight.empty());
        choose("File", "Exit");
    };
    then(wait_for_exit);
    run(dvi);
    if (second.state() != QProcess::NotRunning) second.kill();
    second.waitForFinished();
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
