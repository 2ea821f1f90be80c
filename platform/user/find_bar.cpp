// The find bar of a window, the clipboard and the primary selection: state
// kept here, shown by the host.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/desktop.h"
#include "platform/host.h"
#include "platform/user/internal.h"

namespace {

std::string& clipboard() {
    return platform::user::state().clipboard;
}

}  // namespace

void ShowFindBar(HWND window, BOOL show) {
    // A handle that is not a live window gives null here, and the call then does nothing.
    platform::Window* w = platform::user::live_window(window);
    // Showing it again tells the host too: it gives the bar the keys.
    if (!w || (!w->find_bar.shown && show == FALSE)) return;
    w->find_bar.shown = show != FALSE;
    // Hiding drops the status but keeps the typed text, so GetFindBarText still returns it while
    // the bar is hidden.
    if (!w->find_bar.shown) w->find_bar.status.clear();
    platform::host()->find_bar_changed(*w);
}

std::int16_t GetFindBarText(HWND window, char* buffer, std::int16_t size) {
    const platform::Window* w = platform::user::live_window(window);
    // With no room even for the closing zero, the buffer is left untouched.
    if (!buffer || size <= 0) return 0;
    const std::string text = w ? w->find_bar.text : std::string();
    // One byte is held back for the zero: with size 4 and the text "hello", 3 bytes are copied,
    // the zero goes to buffer[3] and 3 is returned.
    const auto length = static_cast<std::int16_t>(
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1)));
    std::memcpy(buffer, text.data(), static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return length;
}

void SetFindBarStatus(HWND window, const char* text) {
    platform::Window* w = platform::user::live_window(window);
    const std::string status = text ? text : "";
    // An unchanged status stops here, so a program may set it repeatedly without the host being
    // told each time.
    if (!w || w->find_bar.status == status) return;
    w->find_bar.status = status;
    platform::host()->find_bar_changed(*w);
}

BOOL SetClipboardText(const char* text) {
    // Null is refused and the old text stays; an empty string is accepted and empties the
    // clipboard.
    if (!text) return FALSE;
    clipboard() = text;
    platform::host()->clipboard_changed(clipboard());
    return TRUE;
}

BOOL SetPrimarySelectionText(const char* text) {
    if (!text) return FALSE;
    std::string& primary = platform::user::state().primary_selection;
    primary = text;
    platform::host()->primary_selection_changed(primary);
    return TRUE;
}

namespace platform {

// Only stores the text: the host is not called back and no message is posted, so the program sees
// it at its next GetFindBarText.
void find_bar_typed(HWND window, const std::string& text) {
    if (Window* w = user::live_window(window)) w->find_bar.text = text;
}

const std::string& clipboard_text() {
    return clipboard();
}

const std::string& primary_selection_text() {
    return user::state().primary_selection;
}

}  // namespace platform
