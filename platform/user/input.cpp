// Input as a host feeds it: each call queues what the platform would post.
#include "platform/gdi.h"
#include "platform/user.h"
#include "platform/user/internal.h"

namespace platform {

using namespace user;

void key_down(HWND window, WORD virtual_key, bool shift) {
    post_key(window, virtual_key, shift, false);
}

void key_down(HWND window, WORD virtual_key, bool shift, bool control) {
    post_key(window, virtual_key, shift, control);
}

void wheel_turn(HWND window, std::int16_t delta, WORD modifiers) {
    // The turn travels in the high word of lParam as two's complement: a delta of -120 becomes
    // 0xFF88, and lParam 0xFF880000.
    post(window, WM_MOUSEWHEEL, modifiers, MAKELONG(0, static_cast<WORD>(delta)), false);
}

void alt_key_down(HWND window, WORD virtual_key, bool shift) {
    // Bit 29 of a key message's lParam says that Alt is held; the 1 added below is the repeat
    // count.
    constexpr LPARAM alt_context = 0x20000000;
    post(window, WM_SYSKEYDOWN, virtual_key, alt_context | 1, shift);
}

namespace {

LPARAM client_position(int x, int y) {
    // Going through 16 signed bits keeps positions left of or above the client area: x = -1, y = 5
    // packs as 0x0005FFFF.
    const auto column = static_cast<WORD>(static_cast<std::int16_t>(x));
    const auto row = static_cast<WORD>(static_cast<std::int16_t>(y));
    return MAKELONG(column, row);
}

}  // namespace

void mouse_move(HWND window, int x, int y) {
    post(window, WM_MOUSEMOVE, 0, client_position(x, y), false);
}

void mouse_input(HWND window, UINT message, int x, int y) {
    mouse_input(window, message, x, y, false);
}

void mouse_input(HWND window, UINT message, int x, int y, bool control) {
    // The button counts as held for every message but its release, so a WM_MOUSEMOVE sent through
    // here reads as a drag, unlike one from mouse_move.
    const WPARAM buttons = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
    post(window, message, buttons | (control ? MK_CONTROL : 0), client_position(x, y), false);
}

void side_button(HWND window, WORD button) {
    post(window, WM_XBUTTONDOWN, button, 0, false);
}

void menu_command(HWND window, WORD id) {
    post(window, WM_COMMAND, id, 0, false);
}

// Queues two messages in order: the press on the bar itself, then the scroll request with its
// code.
void scroll_press(HWND window, std::int16_t bar, WORD code, bool double_click) {
    const WPARAM hit = bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    post(window, double_click ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN, hit, 0, false);
    const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // The position is read now, before the program has handled either message.
    const WORD pos = static_cast<WORD>(GetScrollPos(window, bar));
    post(window, message, code, MAKELONG(pos, 0), false);
}

void scroll_thumb(HWND window, std::int16_t bar, std::int16_t position, bool final) {
    const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    // While the drag goes on the code is SB_THUMBTRACK; the last call, with `final` set, sends
    // SB_THUMBPOSITION.
    post(window, message, final ? SB_THUMBPOSITION : SB_THUMBTRACK,
         MAKELONG(static_cast<WORD>(position), 0), false);
}

void resize_client(HWND window, int width, int height) {
    Window* w = live_window(window);
    if (!w) return;
    // Negative sizes count as 0, so the pixel store and WM_SIZE get the same usable numbers.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    w->client.resize(width, height, background_pixel(*w));
    // The old pixels are gone: the whole area is to be painted again.
    w->invalid = true;
    w->erase = true;
    // Queued after the client has its new size, so the handler of WM_SIZE already finds the
    // resized area.
    post(window, WM_SIZE, 0, MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)), false);
}

void system_command(HWND window, WORD code) {
    post(window, WM_SYSCOMMAND, code, 0, false);
}

void system_colours_changed(COLORREF window_colour, COLORREF text_colour) {
    // Both colours are set before any message is queued, so a window answering WM_SYSCOLORCHANGE
    // reads the new pair.
    set_sys_color(COLOR_WINDOW, window_colour);
    set_sys_color(COLOR_WINDOWTEXT, text_colour);
    for (HWND handle : state().window_order) post(handle, WM_SYSCOLORCHANGE, 0, 0, false);
}

}  // namespace platform
