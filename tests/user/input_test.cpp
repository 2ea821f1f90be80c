// Input from the host: accelerators and the order of scroll-bar messages.
#include "platform/desktop.h"
#include "support/scroll_bar_sequences.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using InputTest = UserTest;

// Each key is posted with its modifiers, taken off the queue by hand and offered to the table, so
// the test sees both the return value and what reached the window procedure.
TEST_F(InputTest, AcceleratorsMatchKeyShiftAndCtrl) {
    // The modifiers have to match exactly: Left gives 144 with Shift and 145 without, and the O
    // entry needs Ctrl and no Shift.
    platform::register_accelerators("Keys", {{VK_NEXT, false, 140},
                                             {VK_LEFT, true, 144},
                                             {VK_LEFT, false, 145},
                                             {'O', false, 104, true}});
    make_window();
    // Empties the queue first, so that the PeekMessage in the loop takes the key just pressed and
    // not a message left from creating the window.
    drain();
    // The name differs in case from the registered one, so the lookup has to ignore case.
    const HACCEL table = LoadAccelerators(1, "KEYS");
    ASSERT_NE(table, 0);
    struct Case {
        WORD key;
        bool shift;
        bool control;
        int command;  // 0: not translated
    };
    const Case cases[] = {
        {VK_NEXT, false, false, 140}, {VK_NEXT, true, false, 0},    {VK_NEXT, false, true, 0},
        {VK_LEFT, true, false, 144},  {VK_LEFT, false, false, 145}, {VK_RIGHT, false, false, 0},
        {'O', false, true, 104},      {'O', false, false, 0},       {'O', true, true, 0}};
    for (const Case& c : cases) {
        log.clear();
        platform::key_down(window, c.key, c.shift, c.control);
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
        // A match calls the window procedure at once, which is why the log is checked without
        // dispatching anything.
        const int translated = TranslateAccelerator(window, table, &msg);
        EXPECT_EQ(translated, c.command ? 1 : 0) << c.key << " " << c.shift << " " << c.control;
        if (c.command) {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].message, WM_COMMAND);
            EXPECT_EQ(log[0].wParam, c.command);
            // A high word of 1 marks a command that came from an accelerator rather than from a
            // menu.
            EXPECT_EQ(HIWORD(static_cast<DWORD>(log[0].lParam)), 1);
        } else {
            EXPECT_TRUE(log.empty());
        }
    }
    EXPECT_EQ(LoadAccelerators(1, "missing"), 0);
}

// The scroll-bar presses of the table the Qt host's tests run too; the thumb
// messages after them carry the position dragged to.
TEST_F(InputTest, ScrollPressesComeAsButtonThenScrollMessage) {
    make_window();
    SetScrollRange(window, SB_VERT, -200, 1200, TRUE);
    SetScrollPos(window, SB_VERT, 300, TRUE);
    drain();
    for (const test_support::scroll_bar_press& press : test_support::scroll_bar_presses()) {
        log.clear();
        // A double click takes two calls, a plain press and then the flagged one, which together
        // give the four messages expected.
        if (press.double_click) platform::scroll_press(window, press.bar, press.code, false);
        platform::scroll_press(window, press.bar, press.code, press.double_click);
        drain();
        // Only the vertical bar was given a position, so the horizontal thumb is still at 0.
        const WORD thumb = press.bar == SB_VERT ? 300 : 0;
        EXPECT_SEQUENCE(log, test_support::expected_messages(press, thumb), press.what);
    }
    log.clear();
    // The last argument tells a drag in progress (SB_THUMBTRACK) from the drop (SB_THUMBPOSITION).
    platform::scroll_thumb(window, SB_VERT, 700, false);
    platform::scroll_thumb(window, SB_VERT, 710, true);
    drain();
    EXPECT_SEQUENCE(log,
                    (std::vector<expected_message>{
                        {WM_VSCROLL, wparam | lparam, SB_THUMBTRACK, MAKELONG(700, 0)},
                        {WM_VSCROLL, wparam | lparam, SB_THUMBPOSITION, MAKELONG(710, 0)}}),
                    "the thumb dragged and dropped");
}

// Dropped names wait under their handle until DragFinish; a name that does
// not fit the buffer is not cut.
TEST_F(InputTest, DroppedFilesAreReadThroughTheirHandle) {
    make_window();
    drain();
    log.clear();
    platform::drop_files(window, {"/a/first.dvi", "/b/second.dvi"});
    drain();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].message, WM_DROPFILES);
    const HDROP drop = log[0].wParam;
    // Index 0xFFFF asks for the number of files instead of a name.
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 2);
    // Without a buffer the call returns the name's length, 13 here, not counting the terminating
    // zero; copying it therefore takes 14 bytes.
    EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 13);
    char name[16];
    EXPECT_EQ(DragQueryFile(drop, 1, name, sizeof name), 13);
    EXPECT_STREQ(name, "/b/second.dvi");
    EXPECT_EQ(DragQueryFile(drop, 1, name, 13), 0);  // no room for the zero
    // Two files have indices 0 and 1, so 2 is already past the end.
    EXPECT_EQ(DragQueryFile(drop, 2, name, sizeof name), 0);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 0);
}

}  // namespace
}  // namespace user_test
