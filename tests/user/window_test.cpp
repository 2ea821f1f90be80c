// Windows: creation with their class, menu and title, showing, painting with
// the class background, closing, resizing, scroll positions and cursors.
#include "platform/gdi.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using WindowTest = UserTest;

// Logs nothing and does not touch `current`, unlike the fixture's procedure.
LRESULT plain_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// There is no drain here: creation, size and paint must reach the procedure from inside the calls
// themselves. With no handler set, DefWindowProc validates the window on WM_PAINT, so the second
// UpdateWindow adds nothing and the log stays at three entries.
TEST_F(WindowTest, CreateShowUpdateDeliverAtOnce) {
    make_window();
    ASSERT_NE(window, 0);
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_CREATE}));
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    // WM_SIZE carries the host's initial client size.
    EXPECT_SEQUENCE(log,
                    (std::vector<expected_message>{
                        {WM_CREATE}, {WM_SIZE, lparam, 0, MAKELONG(800, 600)}, {WM_PAINT}}),
                    "create, show, update");
    EXPECT_FALSE(platform::window_paint_pending(window));
    UpdateWindow(window);  // valid now: nothing
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(WindowTest, BeginPaintErasesWithTheClassBackgroundOnlyWhenAsked) {
    make_window();
    platform::Window* w = platform::find_window(window);
    const std::uint32_t background = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
    for (BOOL erase : {FALSE, TRUE}) {
        // A known colour planted in the surface shows whether BeginPaint erased: it survives the
        // FALSE pass and gives way to the class background in the TRUE pass.
        w->client.fill(0x123456u);
        InvalidateRect(window, nullptr, erase);
        PAINTSTRUCT paint;
        ASSERT_NE(BeginPaint(window, &paint), 0);
        EndPaint(window, &paint);
        EXPECT_EQ(w->client.at(5, 5), erase ? background : 0x123456u);
        EXPECT_EQ(paint.rcPaint.right, w->client.width);
        EXPECT_FALSE(w->invalid);
    }
}

TEST_F(WindowTest, SystemCloseBecomesCloseAndDestroyUnlessTheProcedureRefuses) {
    make_window();
    bool refuse = true;
    // `refuse` is captured by reference, so clearing it later changes what this same handler does.
    // While it is set, DefWindowProc never sees the SC_CLOSE and so no WM_CLOSE follows.
    handler = [&](HWND, UINT message, WPARAM wParam, LPARAM) {
        return refuse && message == WM_SYSCOMMAND && wParam == SC_CLOSE;
    };
    platform::system_command(window, SC_CLOSE);
    drain();
    EXPECT_TRUE(IsWindow(window));
    refuse = false;
    platform::system_command(window, SC_CLOSE);
    drain();
    EXPECT_FALSE(IsWindow(window));
    // The first WM_SYSCOMMAND is the refused one and stands alone; the second leads on to WM_CLOSE
    // and WM_DESTROY.
    EXPECT_EQ(messages(),
              (std::vector<UINT>{WM_CREATE, WM_SYSCOMMAND, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

TEST_F(WindowTest, ResizeQueuesTheNewSizeAndAsksForAPaint) {
    make_window();
    drain();
    platform::resize_client(window, 321, 123);
    // The surface has its new size before any message is dispatched; WM_SIZE and WM_PAINT reach
    // the log only with the next drain.
    const platform::Window* w = platform::find_window(window);
    EXPECT_EQ(w->client.width, 321);
    EXPECT_EQ(w->client.height, 123);
    drain();
    EXPECT_SEQUENCE(log,
                    (std::vector<expected_message>{
                        {WM_CREATE}, {WM_SIZE, lparam, 0, MAKELONG(321, 123)}, {WM_PAINT}}),
                    "resize");
}

TEST_F(WindowTest, ScrollPositionStaysInItsRange) {
    make_window();
    SetScrollRange(window, SB_VERT, -200, 1200, TRUE);
    struct Case {
        std::int16_t asked, kept;
    };
    std::int16_t previous = 0;
    // SetScrollPos returns the position held before, after clamping. Asking for -300 keeps -200,
    // and the next call, asking for 1500, returns -200 and keeps 1200.
    for (Case c : {Case{500, 500}, Case{-300, -200}, Case{1500, 1200}, Case{-100, -100}}) {
        EXPECT_EQ(SetScrollPos(window, SB_VERT, c.asked, TRUE), previous);
        EXPECT_EQ(GetScrollPos(window, SB_VERT), c.kept);
        previous = c.kept;
    }
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0);
    // The position is -100 at this point, so narrowing the range to 0..50 must itself pull it up
    // to 0, with no SetScrollPos call.
    SetScrollRange(window, SB_VERT, 0, 50, TRUE);
    EXPECT_EQ(GetScrollPos(window, SB_VERT), 0);
}

TEST_F(WindowTest, CursorChangesAtOnceAndShowCursorCounts) {
    make_window();
    const HCURSOR wait = LoadCursor(0, IDC_WAIT);
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    EXPECT_NE(wait, arrow);
    EXPECT_EQ(LoadCursor(0, IDC_WAIT), wait);
    SetCursor(wait);
    EXPECT_EQ(platform::current_cursor(), wait);
    // The class cursor is the arrow that make_window registered, so it replaces the wait cursor
    // set above.
    SendMessage(window, WM_SETCURSOR, window, 0);  // DefWindowProc: the class cursor
    EXPECT_EQ(platform::current_cursor(), arrow);
    // ShowCursor returns the count after the change: from 0 it goes to 1, back to 0, then to -1.
    // Windows shows the cursor while the count is at least 0.
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_EQ(ShowCursor(FALSE), 0);
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(platform::cursor_show_count(), -1);
}

TEST_F(WindowTest, WindowGetsItsClassMenuAndTitle) {
    platform::MenuResource menu;
    menu.popups.push_back({"&File", {{101, "&Open...", false, false}, {0, "", true, false}}});
    // The last flag is the item's initial check mark, which is why unchecking 120 below reports
    // MF_CHECKED.
    menu.popups.push_back({"&Size", {{120, "100dpi", false, true}}});
    platform::register_menu("TestMenu", menu);
    WNDCLASS wc;
    wc.lpfnWndProc = plain_procedure;
    // The menu was registered as "TestMenu" and the class is created below as "testclass", so both
    // lookups must ignore case.
    wc.lpszMenuName = "testmenu";
    wc.lpszClassName = "TestClass";
    ASSERT_TRUE(RegisterClass(&wc));
    // This local hides the fixture's `window`, which stays 0 because make_window is not called.
    const HWND window = CreateWindow("testclass", "Title", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                     CW_USEDEFAULT, 0, 0, 0, 1, nullptr);
    ASSERT_NE(window, 0);
    const HMENU handle = GetMenu(window);
    ASSERT_NE(handle, 0);
    // CheckMenuItem returns the state before the call, or -1 when no item has the id, as with 999.
    EXPECT_EQ(CheckMenuItem(handle, 120, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(handle, 101, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(handle, 999, MF_CHECKED), -1);
    EXPECT_TRUE(platform::find_menu_state(handle)->popups[0].items[0].checked);
    EXPECT_FALSE(platform::find_menu_state(handle)->popups[1].items[0].checked);

    SetWindowText(window, "Foliovue - a.dvi");
    // Eight bytes hold seven characters and the terminator, so the title is cut to "Foliovu" and
    // the returned length leaves the terminator out.
    char title[8];
    EXPECT_EQ(GetWindowText(window, title, sizeof title), 7);
    EXPECT_STREQ(title, "Foliovu");
}

}  // namespace
}  // namespace user_test
