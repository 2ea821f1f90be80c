// FOLIOVUEWNDPROC: every message of the main window to its handler, with busy
// mode refusing work while fonts load.
#include "shell/window_procedure.h"

#include "core/commands.h"
#include "dvi/font_lookahead.h"
#include "platform/desktop.h"
#include "platform/user.h"
#include "shell/document_commands.h"
#include "shell/find.h"
#include "shell/link_navigation.h"
#include "shell/live_reload.h"
#include "shell/named_open.h"
#include "shell/navigation.h"
#include "shell/options.h"
#include "shell/painting.h"
#include "shell/place_history.h"
#include "shell/print.h"
#include "shell/selection.h"
#include "shell/source_search.h"
#include "shell/view_commands.h"
#include "shell/window_messages.h"

namespace {

// While fonts load the window refuses work, but keeps its geometry current so
// that the paints after loading use the real client size.
LRESULT busy_mode(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETCURSOR:
            SetCursor(LoadCursor(0, IDC_WAIT));
            return 0;
        case WM_COMMAND:
            // Close is the one command accepted here, and it only raises the flag that asks the
            // load to stop.
            if (wParam == command_close) {
                abort_loading = 1;
            } else {
                MessageBeep(0);
            }
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam) {
                case SC_MOUSEMENU:
                case SC_KEYMENU:
                    // Menus may still open, as the user needs them to reach the Close command that
                    // aborts the load.
                    return DefWindowProc(window, message, wParam, lParam);
                case SC_CLOSE:
                    // While fonts are made the close button ends it all: the
                    // load is aborted and the close comes again after it.
                    if (waiting_for_fonts) {
                        abort_loading = 1;
                        close_after_abort = true;
                        return 0;
                    }
                    MessageBeep(0);
                    return 0;
                case SC_SIZE:
                case SC_MOVE:
                case SC_MINIMIZE:
                case SC_MAXIMIZE:
                case SC_RESTORE:
                    MessageBeep(0);
                    return 0;
                default:
                    return 0;
            }
        case WM_SIZE:
            // Calls apply_client_size rather than on_size, so saved margins and resolution still
            // waiting to be applied are left for a WM_SIZE after loading.
            apply_client_size(lParam);
            return DefWindowProc(window, message, wParam, lParam);
        // A drop opens a file and Ctrl with the wheel chooses a Size: refused
        // as Open and Size are.
        case WM_DROPFILES:
            // The drop handle has to be released even though its file names are not read.
            DragFinish(wParam);
            MessageBeep(0);
            return 0;
        case WM_MOUSEWHEEL:
            if (wParam & MK_CONTROL) MessageBeep(0);
            return 0;
        default:
            // WM_PAINT comes here as well, so on_paint does not run while fonts are loading.
            return DefWindowProc(window, message, wParam, lParam);
    }
}

// Each handler returns true when it has taken the id, and the first to do so ends the search. The
// last result is ignored, so an id nobody knows does nothing.
void command(HWND window, HMENU menu, WORD id) {
    if (id == command_back) {
        back_command(window);
        return;
    }
    if (id == command_forward) {
        forward_command(window);
        return;
    }
    if (id == command_reload) {
        reload_document(window);
        return;
    }
    if (document_command(window, id)) return;
    if (navigation_command(window, id)) return;
    if (find_command(window, id) || copy_command(window, id) || print_command(window, id)) return;
    if (option_command(window, menu, id)) return;
    desktop_command(window, menu, id);
}

// Declared ahead because the window procedure stands before the definition; the reopened unnamed
// namespace below is the same one.
LRESULT dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace

LRESULT FOLIOVUEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = dispatch(window, message, wParam, lParam);
    // Tested after dispatch, since handling the message may itself have changed loading_fonts.
    // Messages that arrive during a load skip this step, and it runs again with the first message
    // after loading ends.
    if (loading_fonts == 0) follow_document_state(window);
    return result;
}

namespace {

LRESULT dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Computed anew for every message, so a changed double-click time takes effect at once; a time
    // of 500 milliseconds gives 520.
    paint_delay = low16(static_cast<int32>(GetDoubleClickTime()) + 20);
    // Noted before the busy test, so that presses on the window frame are recorded during a load
    // too.
    if (message == WM_NCLBUTTONDOWN || message == WM_NCLBUTTONDBLCLK) {
        last_nc_button = static_cast<int16>(message);
    }
    // Everything below may assume that no fonts are being loaded when the message arrives.
    if (loading_fonts != 0) return busy_mode(window, message, wParam, lParam);

    // Set before any handler runs: apply_client_size moves the scroll bar thumbs only when
    // main_window is set, and notices use it as their owner.
    main_window = window;
    const HMENU menu = GetMenu(window);
    switch (message) {
        case WM_CREATE:
            on_create(window);
            return 0;
        case WM_DESTROY:
            on_destroy();
            return 0;
        case WM_SIZE:
            on_size(menu, lParam);
            return 0;
        case WM_PAINT:
            on_paint(window);
            return 0;
        case WM_SYSCOLORCHANGE:
            // The brushes and pens hold the colours they were made with, so they are freed and
            // made again from the new system colours.
            create_drawing_objects();
            return 0;
        case WM_COMMAND:
            command(window, menu, wParam);
            return 0;
        case WM_HSCROLL:
            on_horizontal_scroll(window, wParam, lParam);
            return 0;
        case WM_VSCROLL:
            on_vertical_scroll(window, wParam, lParam);
            return 0;
        case WM_LBUTTONDOWN:
            // A link or a Ctrl+click takes the press; else it may start a selection.
            if (!on_left_button(window, wParam, lParam)) on_mouse(window, message, wParam, lParam);
            return 0;
        case WM_MOUSEMOVE:
            // Runs for every move, whether or not a selection is being made; on_mouse then gets
            // the same message.
            on_mouse_move(lParam);
            on_mouse(window, message, wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
            on_mouse(window, message, wParam, lParam);
            return 0;
        case WM_SETCURSOR:
            // TRUE says the cursor has been chosen; otherwise the default handling picks it.
            if (on_set_cursor()) return TRUE;
            return DefWindowProc(window, message, wParam, lParam);
        case WM_COPYDATA:
            // The result goes back to the sender, which learns from a nonzero value that this
            // window took the request.
            return on_copy_data(window, static_cast<HGLOBAL>(lParam));
        case WM_TIMER:
            on_reload_timer(window, wParam);
            return 0;
        case document_changed_message:
            on_document_changed(window);
            return 0;
        case WM_DROPFILES:
            on_drop_files(window, wParam);
            return 0;
        case WM_XBUTTONDOWN:
            if (wParam == XBUTTON1) back_command(window);
            if (wParam == XBUTTON2) forward_command(window);
            return 0;
        case WM_MOUSEWHEEL:
            // Called for every wheel turn, but without Ctrl on_mouse_wheel returns at once.
            on_mouse_wheel(window, menu, wParam, lParam);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace
