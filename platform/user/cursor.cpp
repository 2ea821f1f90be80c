// Cursors, icons and the beep.
#include "platform/text.h"
#include "platform/user.h"
#include "platform/user/internal.h"

using namespace platform;
using namespace platform::user;

// Hands out cursor and icon handles, one per id or name, remembered in the shared state so that
// loading again gives the same handle. The current cursor and the show counter live there too, and
// the host receives both whenever either is set.
HCURSOR LoadCursor(HINSTANCE /*instance*/, WORD cursor_id) {
    auto& cursors = state().cursors;
    auto it = cursors.find(cursor_id);
    if (it != cursors.end()) return it->second;
    const HCURSOR handle = new_handle();
    cursors[cursor_id] = handle;
    return handle;
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = state().cursor;
    state().cursor = cursor;
    host()->cursor_changed(cursor, state().show_count);
    return previous;
}

// The cursor shows while the counter is 0 or more.
std::int16_t ShowCursor(BOOL show) {
    state().show_count += show ? 1 : -1;
    host()->cursor_changed(state().cursor, state().show_count);
    return static_cast<std::int16_t>(state().show_count);
}

HICON LoadIcon(HINSTANCE /*instance*/, const char* name) {
    if (!name || !find_icon(name)) return 0;
    // Folding lets names that differ only in case share one handle; a name that find_icon does not
    // know has already returned 0.
    const std::string key = folded(name);
    auto& icons = state().icons;
    auto it = icons.find(key);
    if (it != icons.end()) return it->second;
    const HICON handle = new_handle();
    icons[key] = handle;
    return handle;
}

void MessageBeep(WORD /*type*/) {
    host()->beep();
}
