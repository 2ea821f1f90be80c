// A passing highlight over a window's client area: kept beside the client's
// pixels, for the host to draw over them.
#include "platform/desktop.h"
#include "platform/host.h"
#include "platform/user/internal.h"

void HighlightClient(HWND window, const RECT* rects, std::int16_t count,
                     std::int16_t milliseconds) {
    platform::Window* w = platform::user::live_window(window);
    if (!w) return;
    w->highlight.clear();
    if (rects != nullptr && count > 0) w->highlight.assign(rects, rects + count);
    platform::host()->highlight_changed(*w, milliseconds);
}

namespace platform {

void clear_highlight(HWND window) {
    HighlightClient(window, nullptr, 0, 0);
}

}  // namespace platform
