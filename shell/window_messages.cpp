// WM_CREATE, WM_SIZE and WM_DESTROY, and the drawing objects they make and free.
#include "shell/window_messages.h"

#include <cstring>

#include "core/commands.h"
#include "core/messages.h"
#include "dvi/document.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/named_open.h"
#include "shell/recent_documents.h"
#include "shell/scroll_bars.h"
#include "shell/size_menu.h"

namespace {

// A file named on the command line is opened by a posted Open, once start-up
// has shown the window at the saved Size.
void take_command_line_file(HWND window) {
    if (command_line == nullptr || command_line[0] == '\0') return;
    if (!take_document_name(command_line)) return;
    name_from_command_line = 1;
    have_dvi_name = 1;
    PostMessage(window, WM_COMMAND, command_open, 0);
}

template <typename Handle>
void delete_if_set(Handle& object) {
    if (object != 0) DeleteObject(object);
    object = 0;
}

}  // namespace

void on_create(HWND window) {
    show_recent_documents(GetMenu(window));
    take_command_line_file(window);
    create_drawing_objects();
}

void apply_client_size(LPARAM lParam) {
    client_width = static_cast<int16>(LOWORD(static_cast<DWORD>(lParam)));
    client_height = static_cast<int16>(HIWORD(static_cast<DWORD>(lParam)));
    page_width_px = static_cast<int16>(page_width_inches * screen_dpi);
    page_height_px = static_cast<int16>(page_height_inches * screen_dpi);
    y_fit = compute_y_fit();
    origin_x = compute_origin_x();
    origin_y = compute_origin_y();
    // Above 100dpi a thumb position stands for more of the page in a smaller
    // window, so the thumbs follow the new size.
    if (main_window != 0) {
        update_vertical_scroll_bar();
        update_horizontal_scroll_bar();
    }
}

void on_size(HMENU menu, LPARAM lParam) {
    if (saved_params_count == 3) {
        saved_params_count = -1;
        y_margin = saved_y_margin;
        x_margin = saved_x_margin;
        check_resolution_item(saved_resolution_index, menu);
    }
    apply_client_size(lParam);
}

void delete_drawing_objects() {
    delete_if_set(background_brush);
    delete_if_set(background_pen);
    delete_if_set(text_pen);
    delete_if_set(text_brush);
}

void create_drawing_objects() {
    delete_drawing_objects();
    COLORREF c = GetSysColor(COLOR_WINDOW);
    background_brush = CreateSolidBrush(c);
    background_pen = CreatePen(PS_SOLID, 0, c);
    c = GetSysColor(COLOR_WINDOWTEXT);
    text_brush = CreateSolidBrush(c);
    text_pen = CreatePen(PS_SOLID, 0, c);
}

void on_destroy() {
    if (document_open != 0) close_document();
    delete_drawing_objects();
    PostQuitMessage(0);
}
