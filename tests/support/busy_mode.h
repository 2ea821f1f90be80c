// The window procedure while fonts load (busy mode): what each message may
// still do. One table and one check, run on the headless shell and on the Qt
// viewer with their own counts of beeps.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/commands.h"
#include "core/state.h"
#include "platform/user.h"
#include "shell/window_procedure.h"

namespace test_support {

struct busy_mode_message {
    UINT message;
    WPARAM wParam;
    int beeps;    // 1: refused with a beep
    int16 abort;  // abort_loading afterwards
};

inline const std::vector<busy_mode_message>& busy_mode_messages() {
    static const std::vector<busy_mode_message> messages = {
        {WM_COMMAND, command_close, 0, 1},
        {WM_COMMAND, command_open, 1, 0},
        {WM_COMMAND, first_size_command + 10, 1, 0},
        {WM_SYSCOMMAND, SC_SIZE, 1, 0},
        {WM_SYSCOMMAND, SC_MOVE, 1, 0},
        {WM_SYSCOMMAND, SC_MINIMIZE, 1, 0},
        {WM_SYSCOMMAND, SC_MAXIMIZE, 1, 0},
        {WM_SYSCOMMAND, SC_CLOSE, 1, 0},
        {WM_SYSCOMMAND, SC_RESTORE, 1, 0},
        {WM_SYSCOMMAND, SC_CLOSE + 2, 0, 0},  // the whole value is compared
        {WM_SYSCOMMAND, SC_KEYMENU, 0, 0},
        {WM_PAINT, 0, 0, 0},
        {WM_VSCROLL, SB_LINEDOWN, 0, 0},
        {WM_DROPFILES, 0, 1, 0},            // refused as Open is
        {WM_MOUSEWHEEL, MK_CONTROL, 1, 0},  // a Size choice
        {WM_MOUSEWHEEL, 0, 0, 0},
    };
    return messages;
}

// Sends each message of the table to the viewer's window in busy mode, then
// asks for the cursor; `beeps` counts the host's beeps so far. Leaves busy
// mode off.
inline void expect_busy_mode_answers(const std::function<int()>& beeps) {
    InvalidateRect(main_window, nullptr, TRUE);
    for (const busy_mode_message& c : busy_mode_messages()) {
        SCOPED_TRACE(testing::Message() << c.message << " " << c.wParam);
        loading_fonts = 1;
        abort_loading = 0;
        paint_state = 0;
        y_scroll = 0.0;
        const int beeps_before = beeps();
        EXPECT_EQ(FOLIOVUEWNDPROC(main_window, c.message, c.wParam, 0), 0);
        EXPECT_EQ(beeps() - beeps_before, c.beeps);
        EXPECT_EQ(abort_loading, c.abort);
        EXPECT_EQ(paint_state, 0);        // painting is left to the platform
        EXPECT_DOUBLE_EQ(y_scroll, 0.0);  // and scrolling not done
        EXPECT_TRUE(IsWindow(main_window));
    }
    SetCursor(LoadCursor(0, IDC_ARROW));
    FOLIOVUEWNDPROC(main_window, WM_SETCURSOR, main_window, 0);
    EXPECT_EQ(platform::current_cursor(), LoadCursor(0, IDC_WAIT));
    loading_fonts = 0;
    abort_loading = 0;
}

}  // namespace test_support
