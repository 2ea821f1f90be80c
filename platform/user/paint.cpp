// Invalidation and painting on a window's client surface.
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user/internal.h"

using namespace platform;
using namespace platform::user;

namespace {

RECT whole_client(const Window& w) {
    RECT r;
    r.right = static_cast<std::int16_t>(w.client.width);
    r.bottom = static_cast<std::int16_t>(w.client.height);
    return r;
}

void validate(Window& w) {
    w.invalid = false;
    w.erase = false;
    state().paint_unanswered.erase(w.handle);
}

}  // namespace

// The whole client area is invalidated whatever `rect` says: the program only
// ever repaints everything.
void InvalidateRect(HWND window, const RECT* /*rect*/, BOOL erase) {
    Window* w = live_window(window);
    if (!w) return;
    w->invalid = true;
    if (erase) w->erase = true;
}

void ValidateRect(HWND window, const RECT* /*rect*/) {
    if (Window* w = live_window(window)) validate(*w);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    PAINTSTRUCT local;
    if (!paint) paint = &local;
    *paint = PAINTSTRUCT{};
    Window* w = live_window(window);
    if (!w) return 0;
    if (w->erase) fill_background(*w);
    paint->fErase = FALSE;  // erased already, when it was asked for
    paint->rcPaint = whole_client(*w);
    validate(*w);
    paint->hdc = create_surface_dc(&w->client);
    return paint->hdc;
}

void EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) release_surface_dc(paint->hdc);
    if (Window* w = live_window(window)) host()->client_updated(*w);
}

HDC GetDC(HWND window) {
    Window* w = live_window(window);
    return w ? create_surface_dc(&w->client) : 0;
}

std::int16_t ReleaseDC(HWND window, HDC dc) {
    if (!dc) return 0;
    release_surface_dc(dc);
    if (Window* w = live_window(window)) host()->client_updated(*w);
    return 1;
}
