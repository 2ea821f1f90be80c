// The message queue: order, times, quitting, the repeated WM_PAINT and the
// double-click time.
#include <algorithm>

#include "user_fixture.h"

namespace user_test {
namespace {

using QueueTest = UserTest;

TEST_F(QueueTest, PostedMessagesComeInOrderWithTheTimeTheyWerePosted) {
    make_window();
    ValidateRect(window, nullptr);
    platform::advance_clock(100);
    PostMessage(window, WM_USER + 1, 1, 0);
    platform::advance_clock(50);
    PostMessage(window, WM_USER + 2, 2, 0);
    platform::advance_clock(50);
    PostQuitMessage(3);

    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_EQ(GetMessageTime(), 100);
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 2);
    EXPECT_EQ(GetMessageTime(), 150);
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
    EXPECT_EQ(GetMessageTime(), 200);
}

// A procedure that leaves the window invalid keeps getting WM_PAINT, each
// repeat 10 ms after the last (time passes on the headless clock instead of
// a processor spinning), and queued messages still come first.
TEST_F(QueueTest, PaintRepeatsUntilValidatedWaitingBetweenRepeats) {
    make_window();
    int held = 0;
    handler = [&](HWND hwnd, UINT message, WPARAM, LPARAM) {
        if (message != WM_PAINT) return false;
        if (++held == 2) PostMessage(hwnd, WM_USER, 0, 0);
        if (held < 5) return true;  // leave it invalid
        return false;               // DefWindowProc validates
    };
    InvalidateRect(window, nullptr, TRUE);
    drain();

    std::vector<DWORD> paint_times;
    for (const test_support::logged_message& l : log)
        if (l.message == WM_PAINT) paint_times.push_back(l.time);
    const std::vector<UINT> expected = {WM_PAINT, WM_PAINT, WM_USER, WM_PAINT, WM_PAINT, WM_PAINT};
    EXPECT_EQ(messages(WM_CREATE), expected);
    // The paint after WM_USER is a repeat too: the window was never validated.
    EXPECT_EQ(paint_times, (std::vector<DWORD>{0, 10, 20, 30, 40}));
    EXPECT_FALSE(platform::window_paint_pending(window));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, APaintAfterValidationIsNotHeldBack) {
    make_window();
    drain();
    const DWORD before = GetCurrentTime();
    InvalidateRect(window, nullptr, TRUE);
    drain();
    EXPECT_EQ(GetCurrentTime(), before);
    EXPECT_EQ(log.back().message, WM_PAINT);
}

TEST_F(QueueTest, DoubleClickTimeIsClampedSoPaintDelaysStayPositive) {
    const std::pair<int, int> cases[] = {{400, 400},   {0, 20},       {-5, 20},      {20, 20},
                                         {5000, 5000}, {32768, 5000}, {100000, 5000}};
    for (auto [given, expected] : cases) {
        host.set_double_click_time(given);
        EXPECT_EQ(GetDoubleClickTime(), expected) << given;
    }
}

TEST_F(QueueTest, KeyStateFollowsTheLastMessageTaken) {
    make_window();
    drain();
    platform::key_down(window, VK_NEXT, true);
    platform::key_down(window, VK_NEXT, false);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
}

}  // namespace
}  // namespace user_test

namespace user_test {
namespace {

// A loop that only peeks (the font-loading pump) must still see input that
// is waiting on the host's side, or Close could not stop a load.
class HandsOverOnPeek : public platform::HeadlessHost {
public:
    HWND target = 0;
    int zero_waits = 0;
    void wait_for_input(int timeout_ms) override {
        if (timeout_ms != 0) return HeadlessHost::wait_for_input(timeout_ms);
        ++zero_waits;
        platform::menu_command(target, 106);
    }
};

TEST_F(QueueTest, PeekLetsTheHostHandOverWaitingInput) {
    HandsOverOnPeek peek_host;
    platform::set_host(&peek_host);
    peek_host.target = make_window();
    ValidateRect(window, nullptr);

    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_COMMAND);
    EXPECT_EQ(msg.wParam, 106);
    EXPECT_EQ(peek_host.zero_waits, 1);
    platform::set_host(&host);
}

}  // namespace
}  // namespace user_test
