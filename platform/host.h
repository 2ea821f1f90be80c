// The boundary between the platform and a host. The platform owns every
// window, menu, scroll bar, dialog and message box and all their rules; a host
// (the Qt window, or the headless one for tests and rendering) shows that state
// and turns the user's input into the calls at the end of this file.
//
// Contract shared by the user piece and every host: change it only by adding.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/types.h"

namespace platform {

struct ScrollBarState {
    std::int16_t min = 0;
    std::int16_t max = 100;
    std::int16_t pos = 0;
};

// A strip with a text field for finding text in the window, shown by the
// host where the program asks for it.
struct FindBarState {
    bool shown = false;
    std::string text;    // what the user typed
    std::string status;  // what the program says about it, e.g. "not found"
};

// The page box: what the program shows, and what the user typed since.
struct PageBoxState {
    std::int16_t page = 0;  // counted from 1; 0: no document
    std::int16_t count = 0;
    std::string text;
};

struct MenuItem {
    WORD id = 0;
    std::string text;  // as in the resource: "&Open...", "Next\tPgDn"
    bool separator = false;
    bool checked = false;
};

struct Popup {
    std::string text;
    std::vector<MenuItem> items;
};

struct Menu {
    HMENU handle = 0;
    std::vector<Popup> popups;
};

struct Window {
    HWND handle = 0;
    std::string class_name;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = 0;
    std::string title;
    DWORD style = 0;
    HMENU menu = 0;
    HICON icon = 0;
    HBRUSH background = 0;  // class background: a COLOR_ index + 1
    bool visible = false;
    bool invalid = false;  // WM_PAINT is due while set
    bool erase = false;    // BeginPaint erases with the class background
    Surface client;        // the client area's pixels
    ScrollBarState vertical;
    ScrollBarState horizontal;
    FindBarState find_bar;
    PageBoxState page_box;
    // Rectangles shown over the client area for a moment (client pixels);
    // never drawn into `client`.
    std::vector<RECT> highlight;
};

struct Control {
    std::int16_t id = -1;
    ControlKind kind = ControlKind::Static;
    std::string text;
    DWORD style = 0;
    std::int16_t x = 0, y = 0, width = 0, height = 0;  // dialog units
    std::vector<std::string> items;                    // list box entries, in order
    int selection = -1;                                // list box: selected index
    int select_start = 0, select_end = 0;              // edit: selected range
};

struct Dialog {
    HWND handle = 0;
    HWND owner = 0;
    std::string template_name;  // as the program asked for it
    DialogResource layout;
    std::vector<Control> controls;
    DLGPROC procedure = nullptr;
    std::int16_t focus = 0;  // id of the control with the focus, 0 when none
    bool ended = false;
    std::int16_t result = 0;
    Control* control(std::int16_t id);
};

struct MessageBoxState {
    HWND owner = 0;
    std::string text;
    std::string caption;  // already defaulted when the program gave none
    WORD style = 0;
    int answer = 0;  // 0 while open; IDOK, IDCANCEL, IDYES or IDNO
};

class Host {
public:
    virtual ~Host() = default;

    // Block until input may have arrived, or for at most `timeout_ms`
    // milliseconds (-1: no limit). Input found is fed in with the calls below.
    virtual void wait_for_input(int timeout_ms) = 0;

    // The platform's state changed; the host shows it.
    virtual void window_created(Window&) {}
    virtual void window_destroyed(HWND) {}
    virtual void window_shown(Window&) {}
    virtual void window_raised(Window&) {}  // BringWindowToTop
    virtual void title_changed(Window&) {}
    virtual void menu_changed(Window&) {}
    virtual void scroll_changed(Window&, std::int16_t /*bar*/) {}
    virtual void client_updated(Window&) {}  // pixels changed (after EndPaint / ReleaseDC)
    virtual void cursor_changed(HCURSOR /*cursor*/, int /*show_count*/) {}
    virtual void beep() {}
    virtual void find_bar_changed(Window&) {}  // shown, hidden, or a new status
    // A new page or count (the field shows the page again), or the field
    // asked to take the keys.
    virtual void page_box_changed(Window&, bool /*focus*/) {}
    virtual void clipboard_changed(const std::string& /*utf8*/) {}
    virtual void primary_selection_changed(const std::string& /*utf8*/) {}
    // Printing (StartPrint, PrintPage, EndPrint): the dialog sets `first` and `last`
    // (1..page_count) and returns false when cancelled; a host without a
    // printer refuses.
    virtual bool print_start(HWND, int /*page_count*/, double /*paper_width_inches*/,
                             double /*paper_height_inches*/, int& /*first*/, int& /*last*/) {
        return false;
    }
    // The printer's dots per inch once print_start has chosen it; 0: unknown.
    virtual int print_resolution() { return 0; }
    virtual bool print_page(const Surface&, double /*dpi*/) { return false; }
    virtual bool print_end() { return false; }
    // Open a URL with the desktop's handler (ShellExecute); false when none took it.
    virtual bool open_url(const std::string& /*url*/) { return false; }
    // The desktop's file chooser (ChooseFileToOpen): false when the host has
    // none; else true, with the chosen path or empty when cancelled.
    virtual bool choose_file_to_open(HWND, const std::string& /*folder*/, std::string& /*path*/) {
        return false;
    }
    // The window's highlight changed; one that is not empty is to be taken
    // away (with clear_highlight) after `milliseconds`.
    virtual void highlight_changed(Window&, int /*milliseconds*/) {}

    // Modal boxes and dialogs: the platform runs its own loop until the box has
    // an answer or the dialog has ended; the host sets the answer (at once or
    // when the user gives it) with answer_box, and works a dialog with the
    // dialog calls below.
    virtual void box_opened(MessageBoxState& box) = 0;
    virtual void box_closed(MessageBoxState&) {}
    virtual void dialog_opened(Dialog& dialog) = 0;
    virtual void dialog_changed(Dialog&) {}  // the program changed a control
    virtual void dialog_closed(Dialog&) {}

    // Platform values that come from the desktop.
    virtual int double_click_time() { return 400; }
    // Device pixels per logical pixel of the screen: a client area has one
    // pixel per device pixel, so on a high-density screen it is larger than
    // the widget that shows it.
    virtual double device_pixel_ratio() { return 1.0; }
    // Client size that a window created with CW_USEDEFAULT gets.
    virtual void initial_client_size(int& width, int& height) {
        width = 800;
        height = 600;
    }
    // Whether files may be watched for change (watch_file). A host that runs
    // the program once over files it reads at the start says no: a watch
    // costs it more than the whole page (the kernel may wait tens of
    // milliseconds to add one), and a change during the run is not wanted.
    virtual bool watches_files() { return true; }
};

void set_host(Host* host);
Host* host();

// What the platform holds, for hosts and tests.
Window* find_window(HWND window);
HWND first_window();  // the first window made that is still alive, or 0
Menu* find_menu_state(HMENU menu);
Dialog* find_dialog_state(HWND dialog);
Dialog* top_dialog();        // innermost dialog still open, or null
MessageBoxState* top_box();  // innermost box still open, or null
HCURSOR current_cursor();
int cursor_show_count();
bool window_paint_pending(HWND window);
// The descriptor a host waits on besides its own input: readable when a
// watched file changed (-1 while nothing is watched).
int file_watch_descriptor();
std::size_t file_watch_count();
// Background jobs (start_background_job): a descriptor that is readable
// while finished jobs wait for their done (-1 before the first job), which a
// host waits on besides its own input; the jobs not yet done; a wait until
// one has finished or timeout_ms have passed (-1: no limit); and a wait for
// every job that then stops the worker threads (the next job starts them
// again), so that the process can fork.
int background_job_descriptor();
std::size_t background_jobs_pending();
void wait_for_background_jobs(int timeout_ms);
void settle_background_jobs();

// Input, as a host feeds it. Each call queues the messages the platform would
// send for it, stamped with the current time.
void key_down(HWND window, WORD virtual_key, bool shift);
void key_down(HWND window, WORD virtual_key, bool shift, bool control);
// A turn of the mouse wheel over the client area (WM_MOUSEWHEEL): `delta` in
// WHEEL_DELTA units per notch, `modifiers` the MK_ keys held.
void wheel_turn(HWND window, std::int16_t delta, WORD modifiers);
// A side button of the mouse pressed over the client area (WM_XBUTTONDOWN):
// XBUTTON1 (back) or XBUTTON2 (forward).
void side_button(HWND window, WORD button);
// Files dropped on the window (WM_DROPFILES), in the order given.
void drop_files(HWND window, const std::vector<std::string>& paths);
// The left button in the client area: WM_LBUTTONDOWN, WM_MOUSEMOVE (while
// held) or WM_LBUTTONUP at client column x, row y.
void mouse_input(HWND window, UINT message, int x, int y);
// The same with Ctrl held (MK_CONTROL with the buttons in wParam) when `control`.
void mouse_input(HWND window, UINT message, int x, int y, bool control);
// The find bar: the user typed `text` into it (no message), or asked for the
// command `id` with its buttons or keys (WM_COMMAND, as menu_command).
void find_bar_typed(HWND window, const std::string& text);
// The page box: the user typed `text` into its field (no message).
void page_box_typed(HWND window, const std::string& text);
// What the program last put on the clipboard, and in the primary selection.
const std::string& clipboard_text();
const std::string& primary_selection_text();
void menu_command(HWND window, WORD id);
// A key pressed with Alt held: WM_SYSKEYDOWN, with the context bit set.
void alt_key_down(HWND window, WORD virtual_key, bool shift);
// The pointer moved over the client area with no button held (WM_MOUSEMOVE).
void mouse_move(HWND window, int x, int y);
// A press on a scroll bar's arrow or shaft: WM_NCLBUTTONDOWN (or, when
// `double_click`, WM_NCLBUTTONDBLCLK) and then the scroll message with `code`.
void scroll_press(HWND window, std::int16_t bar, WORD code, bool double_click);
// A thumb drag (`final` false: SB_THUMBTRACK) or drop (SB_THUMBPOSITION).
void scroll_thumb(HWND window, std::int16_t bar, std::int16_t position, bool final);
// The client area got a new size: the surface is resized and WM_SIZE queued.
void resize_client(HWND window, int width, int height);
void system_command(HWND window, WORD code);  // WM_SYSCOMMAND, e.g. SC_CLOSE
void clear_highlight(HWND window);
// The desktop's colours changed: new system colours, WM_SYSCOLORCHANGE queued.
void system_colours_changed(COLORREF window_colour, COLORREF text_colour);

// Working a dialog.
void dialog_set_text(Dialog& dialog, std::int16_t id, const std::string& text);  // typing
void dialog_command(Dialog& dialog, std::int16_t id, WORD notification = 0);     // a button
void dialog_list_select(Dialog& dialog, std::int16_t id, int index, bool double_click);
// Enter (the default push button's command) or Escape (IDCANCEL) in a dialog.
void dialog_key(Dialog& dialog, WORD virtual_key);
void answer_box(MessageBoxState& box, int answer);

// Run queued messages until none is waiting and no paint is due (the loop
// itself: GetMessage/TranslateAccelerator/DispatchMessage as the program's own
// loop would); a WM_QUIT is posted again and ends the pump, so that the
// program's own loop still sees it. Used while fonts load.
void pump_pending(HWND main_window, HACCEL accelerators);

// Forget every window, menu, dialog, box, message and cursor state: tests start
// each case from nothing.
void reset_user_state();

}  // namespace platform
