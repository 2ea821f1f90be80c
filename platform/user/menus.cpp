// Menus (built from the class's menu resource when a window is made) and
// accelerator tables turning key presses into commands.
#include "platform/user.h"
#include "platform/user/internal.h"

using namespace platform;
using namespace platform::user;

namespace {

// Edits the menus held in the user state and matches key presses against loaded accelerator
// tables. Menu calls search the popups in order, act on the first item with the given command id,
// then have the host redraw through the menu's owner window. TranslateAccelerator sends a matched
// command straight to the window, so a loop must call it before dispatching the key.
void show_menu_change(HMENU menu) {
    auto owner = state().menu_owner.find(menu);
    if (owner != state().menu_owner.end())
        if (Window* w = live_window(owner->second)) host()->menu_changed(*w);
}

}  // namespace

HMENU GetMenu(HWND window) {
    const Window* w = live_window(window);
    return w ? w->menu : 0;
}

BOOL CheckMenuItem(HMENU menu, WORD id, WORD flags) {
    Menu* m = find_menu_state(menu);
    // -1 means no such menu or item; it cannot be confused with the earlier check state returned
    // on success.
    if (!m) return -1;
    for (Popup& popup : m->popups) {
        for (MenuItem& item : popup.items) {
            if (item.separator || item.id != id) continue;
            const BOOL previous = item.checked ? MF_CHECKED : MF_UNCHECKED;
            item.checked = (flags & MF_CHECKED) != 0;
            show_menu_change(menu);
            return previous;
        }
    }
    return -1;
}

BOOL InsertMenu(HMENU menu, WORD before, WORD flags, WORD id, const char* text) {
    Menu* m = find_menu_state(menu);
    if (!m) return FALSE;
    for (Popup& popup : m->popups) {
        for (auto item = popup.items.begin(); item != popup.items.end(); ++item) {
            // Separators cannot serve as the insertion point, and an unknown id inserts nothing
            // rather than appending.
            if (item->separator || item->id != before) continue;
            MenuItem inserted;
            inserted.id = id;
            inserted.separator = (flags & MF_SEPARATOR) != 0;
            if (!inserted.separator) inserted.text = text ? text : "";
            popup.items.insert(item, inserted);
            // The insertion may have invalidated the loop's iterators, so the search has to end
            // here.
            show_menu_change(menu);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL DeleteMenu(HMENU menu, WORD id, WORD /*flags: by command only*/) {
    Menu* m = find_menu_state(menu);
    if (!m) return FALSE;
    for (Popup& popup : m->popups) {
        for (auto item = popup.items.begin(); item != popup.items.end(); ++item) {
            if (item->id != id) continue;
            popup.items.erase(item);
            show_menu_change(menu);
            return TRUE;
        }
    }
    return FALSE;
}

HACCEL LoadAccelerators(HINSTANCE /*instance*/, const char* name) {
    if (!name) return 0;
    const auto* table = find_accelerators(name);
    if (!table) return 0;
    const HACCEL handle = new_handle();
    // Each load stores its own copy of the table under a fresh handle, even for a name loaded
    // before.
    state().accelerators[handle] = *table;
    return handle;
}

std::int16_t TranslateAccelerator(HWND window, HACCEL table, const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return 0;
    const bool alt = msg->message == WM_SYSKEYDOWN;
    auto it = state().accelerators.find(table);
    if (it == state().accelerators.end()) return 0;
    // These are the modifiers recorded with the last message taken from the queue, so msg must be
    // that message.
    const bool shift = GetKeyState(static_cast<std::int16_t>(VK_SHIFT)) < 0;
    const bool control = GetKeyState(static_cast<std::int16_t>(VK_CONTROL)) < 0;
    for (const AcceleratorResource& entry : it->second) {
        // Modifiers must match exactly: Ctrl+Shift+S does not fire an entry for Ctrl+S.
        if (entry.key != msg->wParam || entry.shift != shift || entry.control != control ||
            entry.alt != alt)
            continue;
        // The 1 in the high word of lParam tells an accelerator from a menu choice, which
        // menu_command posts with lParam 0.
        SendMessage(window, WM_COMMAND, entry.command, MAKELONG(0, 1));
        return 1;
    }
    return 0;
}
