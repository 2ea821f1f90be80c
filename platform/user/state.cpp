// The user layer's state: lookup for hosts and tests, handles, and the reset
// that lets every test start from nothing.
#include <algorithm>
#include <cctype>

#include "platform/user/internal.h"

namespace platform {

namespace user {

// Holds the one State that the whole user layer shares, built on the first call, and the lookups
// that turn handles into its entries. Windows, dialogs, controls, menus and accelerators draw
// their handles from one counter, so a new handle names an entry in just one of those maps.
// Lookups give a null pointer for an unknown handle, and what they return still belongs to the
// state.
State& state() {
    static State s;
    return s;
}

HANDLE new_handle() {
    State& s = state();
    // Skip handles still in use once the 16-bit counter wraps.
    for (;;) {
        const HANDLE h = s.next_handle++;
        // After 0xFFFF the counter restarts at 0x100, which keeps 0 free to mean "none".
        if (s.next_handle == 0) s.next_handle = 0x100;
        if (h != 0 && !s.windows.count(h) && !s.dialogs.count(h) && !s.controls.count(h) &&
            !s.menus.count(h) && !s.accelerators.count(h))
            return h;
    }
}

Window* live_window(HWND window) {
    auto it = state().windows.find(window);
    return it == state().windows.end() ? nullptr : it->second.get();
}

}  // namespace user

HWND first_window() {
    for (HWND handle : user::state().window_order)
        if (find_window(handle)) return handle;
    return 0;
}

Window* find_window(HWND window) {
    return user::live_window(window);
}

Menu* find_menu_state(HMENU menu) {
    auto it = user::state().menus.find(menu);
    return it == user::state().menus.end() ? nullptr : &it->second;
}

Dialog* find_dialog_state(HWND dialog) {
    auto it = user::state().dialogs.find(dialog);
    return it == user::state().dialogs.end() ? nullptr : it->second.get();
}

Dialog* top_dialog() {
    const auto& stack = user::state().dialog_stack;
    return stack.empty() ? nullptr : find_dialog_state(stack.back());
}

// The box lives on the stack of the MessageBox call that pushed it, so the pointer must not be
// kept past that call.
MessageBoxState* top_box() {
    const auto& stack = user::state().box_stack;
    return stack.empty() ? nullptr : stack.back();
}

HCURSOR current_cursor() {
    return user::state().cursor;
}
int cursor_show_count() {
    return user::state().show_count;
}

bool window_paint_pending(HWND window) {
    const Window* w = find_window(window);
    return w && w->invalid;
}

void reset_user_state() {
    // No WM_DESTROY is sent here, and handle numbering starts over too.
    user::state() = user::State{};
    user::unwatch_all_files();
    user::cancel_background_jobs();
}

}  // namespace platform
