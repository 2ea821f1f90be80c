// A second start of the viewer hands its forward search to the window that
// already shows the document: the window turns to the line's page and marks
// it, and the second start is told it was taken (it then exits 0).
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "core/state.h"
#include "platform/qt/instance_channel.h"
#include "shell/source_search.h"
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

    std::atomic<int> answer{-1};
    std::thread second;
    then([&] {
        ASSERT_EQ(document_open, 1);
        EXPECT_EQ(current_page, 0);
        second = std::thread([&] {
            answer = platform::hand_over(forward_search_message(dvi, "synctex.tex", 19, 0)) ? 1 : 0;
        });
    });
    std::function<void()> wait_for_answer = [&] {
        if (answer < 0) {
            QThread::msleep(2);
            then(wait_for_answer);
            return;
        }
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(current_page, 1);
        EXPECT_FALSE(platform::find_window(main_window)->highlight.empty());
        choose("File", "Exit");
    };
    then(wait_for_answer);
    run(dvi);
    if (second.joinable()) second.join();
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
