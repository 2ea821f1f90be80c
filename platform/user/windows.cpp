// Window classes and windows: creation, destruction, showing, titles and the
// default window procedure.
#include <algorithm>
#include <cstring>

#include "platform/gdi.h"
#include "platform/text.h"
#include "platform/user.h"
#include "platform/user/internal.h"

namespace platform::user {

// Registers window classes under folded names, makes windows from them and takes those windows
// through showing, closing and destruction. CreateWindow stores the window under its handle and
// tells the host before it sends WM_CREATE, so the procedure can already use the handle. A close
// request handled by DefWindowProc ends in DestroyWindow, which takes the window out of the live
// map.
std::uint32_t background_pixel(const Window& window) {
    // The class background is a system colour index + 1; anything else is white.
    if (window.background == 0) return surface_pixel(GetSysColor(COLOR_WINDOW));
    return surface_pixel(GetSysColor(static_cast<std::int16_t>(window.background - 1)));
}

void fill_background(Window& window) {
    window.client.fill(background_pixel(window));
}

namespace {

// Copies the named menu resource into a Menu held by the state and records its owner. Without such
// a resource the result is 0, and the window has no menu.
HMENU build_menu(const std::string& name, HWND owner) {
    const MenuResource* resource = find_menu(name);
    if (!resource) return 0;
    Menu menu;
    menu.handle = new_handle();
    for (const PopupResource& popup : resource->popups) {
        Popup built;
        built.text = popup.text;
        for (const MenuItemResource& item : popup.items)
            built.items.push_back({item.id, item.text, item.separator, item.checked});
        menu.popups.push_back(std::move(built));
    }
    // Read before the move below, after which the contents of menu are not to be relied on.
    const HMENU handle = menu.handle;
    state().menus[handle] = std::move(menu);
    state().menu_owner[handle] = owner;
    return handle;
}

}  // namespace

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL RegisterClass(const WNDCLASS* window_class) {
    if (!window_class || !window_class->lpszClassName || !window_class->lpfnWndProc) return FALSE;
    WindowClass entry;
    entry.record = *window_class;
    entry.name = window_class->lpszClassName;
    if (window_class->lpszMenuName) entry.menu_name = window_class->lpszMenuName;
    // Classes are compared by folded name: a second one with the same key is refused and the first
    // stays as it was.
    const std::string key = folded(entry.name);
    if (state().classes.count(key)) return FALSE;
    state().classes[key] = std::move(entry);
    return TRUE;
}

HWND CreateWindow(const char* class_name, const char* title, DWORD style, std::int16_t /*x*/,
                  std::int16_t /*y*/, std::int16_t width, std::int16_t height, HWND /*parent*/,
                  HMENU menu, HINSTANCE instance, void* /*param*/) {
    if (!class_name) return 0;
    auto found = state().classes.find(folded(class_name));
    if (found == state().classes.end()) return 0;
    const WindowClass& window_class = found->second;

    auto window = std::make_unique<Window>();
    window->handle = new_handle();
    window->class_name = window_class.name;
    window->procedure = window_class.record.lpfnWndProc;
    window->instance = instance;
    window->title = title ? title : "";
    window->style = style;
    window->icon = window_class.record.hIcon;
    window->background = window_class.record.hbrBackground;

    int client_width = width;
    int client_height = height;
    // One default size is enough to have the host asked about both.
    if (width == CW_USEDEFAULT || height == CW_USEDEFAULT) {
        host()->initial_client_size(client_width, client_height);
    }
    // The surface never gets a negative size: -5 by 300 becomes 0 by 300.
    if (client_width < 0) client_width = 0;
    if (client_height < 0) client_height = 0;
    window->client.resize(client_width, client_height, background_pixel(*window));

    // Copied out because window is empty once it has been moved into the map.
    const HWND handle = window->handle;
    // A menu given by the caller wins over the one its class names.
    window->menu = menu ? menu : build_menu(window_class.menu_name, handle);
    state().windows[handle] = std::move(window);
    state().window_order.push_back(handle);
    host()->window_created(*live_window(handle));

    // A procedure refuses its window by answering -1. The window then goes the usual way,
    // WM_DESTROY included, and the caller gets 0.
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return 0;
    }
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOWNORMAL);
    return handle;
}

HWND FindWindow(const char* class_name) {
    if (class_name == nullptr) return 0;
    // The order is that of creation, so of several windows of one class the oldest is found.
    for (HWND handle : state().window_order) {
        const Window* w = live_window(handle);
        if (w && same_ignoring_case(w->class_name, class_name)) return handle;
    }
    return 0;
}

BOOL DestroyWindow(HWND window) {
    if (!live_window(window)) return FALSE;
    SendMessage(window, WM_DESTROY, 0, 0);
    State& s = state();
    // Looked up only after WM_DESTROY, since the procedure may have changed the map while handling
    // it.
    auto it = s.windows.find(window);
    if (it == s.windows.end()) return TRUE;  // the procedure destroyed it already
    host()->window_destroyed(window);
    // Moved aside rather than freed: a caller further up, such as ShowWindow, may still hold a
    // pointer to this window.
    s.destroyed.push_back(std::move(it->second));
    s.windows.erase(it);
    std::erase(s.window_order, window);
    s.paint_unanswered.erase(window);
    // This comes after WM_DESTROY, so a timer set while handling that message goes too and no
    // WM_TIMER is made for a dead handle.
    std::erase_if(s.timers, [&](const Timer& t) { return t.window == window; });
    if (s.focus == window) s.focus = 0;
    return TRUE;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM /*lParam*/) {
    switch (message) {
        // Painting nothing still validates the window; otherwise next_message would make WM_PAINT
        // for it again and again.
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_SYSCOMMAND:
            // Sent to the window's own procedure, which can keep the window open by not passing
            // WM_CLOSE on to here.
            if (wParam == SC_CLOSE) SendMessage(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_SETCURSOR: {
            const Window* w = live_window(window);
            if (!w) return 0;
            auto it = state().classes.find(folded(w->class_name));
            if (it != state().classes.end() && it->second.record.hCursor)
                SetCursor(it->second.record.hCursor);
            return TRUE;
        }
        case WM_ERASEBKGND: {
            Window* w = live_window(window);
            if (!w) return 0;
            fill_background(*w);
            return 1;
        }
        default:
            return 0;
    }
}

void BringWindowToTop(HWND window) {
    if (Window* w = live_window(window); w && w->visible) host()->window_raised(*w);
}

BOOL ShowWindow(HWND window, std::int16_t show) {
    Window* w = live_window(window);
    if (!w) return FALSE;
    const BOOL was_visible = w->visible ? TRUE : FALSE;
    w->visible = show != SW_HIDE;
    // Only a change from hidden to visible asks for a repaint; showing a visible window again does
    // not.
    if (w->visible && !was_visible) {
        w->invalid = true;
        w->erase = true;
    }
    host()->window_shown(*w);
    if (w->visible) {
        // Width goes in the low word and height in the high one: 640 by 480 gives 0x01E00280.
        // WM_SIZE is sent even when the window was visible before.
        const LPARAM size =
            MAKELONG(static_cast<WORD>(w->client.width), static_cast<WORD>(w->client.height));
        SendMessage(window, WM_SIZE, 0, size);
    }
    return was_visible;
}

// Calls the procedure at once, ahead of anything queued; a window that is already valid gets no
// message.
void UpdateWindow(HWND window) {
    const Window* w = live_window(window);
    if (w && w->invalid) SendMessage(window, WM_PAINT, 0, 0);
}

void SetWindowText(HWND window, const char* text) {
    Window* w = live_window(window);
    if (!w) return;
    w->title = text ? text : "";
    host()->title_changed(*w);
}

std::int16_t GetWindowText(HWND window, char* buffer, std::int16_t size) {
    if (!buffer || size <= 0) return 0;
    // Emptied before the lookup, so an unknown window leaves an empty string.
    buffer[0] = '\0';
    const Window* w = live_window(window);
    if (!w) return 0;
    // The title is cut to leave room for the terminator: size 5 and "Viewer" give "View" and a
    // result of 4.
    const std::size_t n =
        std::min<std::size_t>(w->title.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, w->title.data(), n);
    buffer[n] = '\0';
    return static_cast<std::int16_t>(n);
}

// Dialogs are kept in a map of their own, so both are asked.
BOOL IsWindow(HWND window) {
    return live_window(window) || find_dialog_state(window) ? TRUE : FALSE;
}
