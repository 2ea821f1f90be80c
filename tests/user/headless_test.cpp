// The headless host always brings a program to its end: unscripted dialogs
// are cancelled or closed, and with nothing left it closes the window and
// then quits.
#include "user_fixture.h"

namespace user_test {
namespace {

using HeadlessTest = UserTest;

// The program's own loop, as WinMain runs it.
int run_loop() {
    MSG msg;
    int taken = 0;
    while (GetMessage(&msg, 0, 0, 0)) {
        DispatchMessage(&msg);
        ++taken;
    }
    return taken;
}

TEST_F(HeadlessTest, EndsAProgramThatClosesAndOneThatRefuses) {
    for (bool refuse : {false, true}) {
        platform::reset_user_state();
        log.clear();
        make_window();
        handler = [&](HWND, UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_DESTROY) PostQuitMessage(0);
            return refuse && message == WM_SYSCOMMAND && wParam == SC_CLOSE;
        };
        bool acted = false;
        host.queue_action([&] { acted = true; });
        run_loop();
        EXPECT_TRUE(acted);
        EXPECT_TRUE(host.script_done());
        EXPECT_EQ(IsWindow(window), refuse ? TRUE : FALSE);
        EXPECT_EQ(messages(WM_CREATE).front(), WM_SYSCOMMAND);
    }
}

// A held-back paint lets time pass instead of running the next action.
TEST_F(HeadlessTest, TimePassesForAHeldBackPaintBeforeTheNextAction) {
    make_window();
    handler = [&](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_DESTROY) PostQuitMessage(0);
        return message == WM_PAINT && GetCurrentTime() < 420;
    };
    DWORD acted_at = 0;
    host.queue_action([&] { acted_at = GetCurrentTime(); });
    InvalidateRect(window, nullptr, TRUE);
    run_loop();
    EXPECT_EQ(acted_at, 420u);
}

// A procedure that never validates its window would take paints for ever;
// the host gives up letting time pass and closes the program.
TEST_F(HeadlessTest, EndsAProgramThatNeverValidates) {
    make_window();
    handler = [](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_DESTROY) PostQuitMessage(0);
        return message == WM_PAINT;
    };
    InvalidateRect(window, nullptr, TRUE);
    run_loop();
    EXPECT_FALSE(IsWindow(window));
}

// Peeking (as font loading does between definitions) is no waiting: however
// often it is done, the scripted user neither acts nor gives up.
TEST_F(HeadlessTest, PeekingNeitherRunsTheScriptNorCountsAsWaiting) {
    make_window();
    bool acted = false;
    host.queue_action([&] { acted = true; });
    MSG msg;
    for (int i = 0; i < 70000; ++i) ASSERT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_FALSE(acted);
    EXPECT_EQ(GetCurrentTime(), 0u);
    EXPECT_TRUE(IsWindow(window));
}

BOOL ignore_everything(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

BOOL closes_on_ok_only(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && wParam == IDOK) EndDialog(dialog, 5);
    return message == WM_COMMAND;
}

TEST_F(HeadlessTest, UnscriptedDialogsNeverHang) {
    platform::register_dialog("Box",
                              {0, 0, 10, 10, 0, {{1, platform::ControlKind::DefPushButton, "OK"}}});
    make_window();
    struct Case {
        DLGPROC procedure;
        int result;
    };
    for (Case c : {Case{closes_on_ok_only, 5}, Case{ignore_everything, IDCANCEL}}) {
        EXPECT_EQ(DialogBox(1, "box", window, c.procedure), c.result);
    }
    // A script for another template is kept for the dialog it names.
    host.queue_dialog({"Other", {}});
    EXPECT_EQ(DialogBox(1, "Box", window, closes_on_ok_only), 5);
    EXPECT_FALSE(host.script_done());
    EXPECT_EQ(DialogBox(1, "Nonexistent", window, closes_on_ok_only), -1);
}

}  // namespace
}  // namespace user_test
