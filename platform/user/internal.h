// State shared by the pieces of the user layer: windows, classes, menus,
// accelerator tables, dialogs, open boxes, the message queue and the cursor.
// Not part of any contract; hosts and tests use host.h.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/types.h"

namespace platform::user {

struct WindowClass {
    WNDCLASS record;
    std::string name;       // as registered
    std::string menu_name;  // empty when the class has none
};

// A message waiting in the queue, with the Shift and Ctrl states it was made under.
struct QueuedMessage {
    MSG msg;
    bool shift = false;
    bool control = false;
};

// Where a control handle points.
struct ControlRef {
    HWND dialog = 0;
    std::int16_t id = 0;
};

struct Timer {
    HWND window = 0;
    WORD id = 0;
    DWORD interval = 0;
    DWORD due = 0;  // on the platform clock
};

struct State {
    std::map<std::string, WindowClass> classes;  // key: lower-case name
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> window_order;                  // creation order, for paint scheduling
    std::vector<std::unique_ptr<Window>> destroyed;  // kept until reset: a procedure may still run
    std::map<HMENU, Menu> menus;
    std::map<HMENU, HWND> menu_owner;
    std::map<HACCEL, std::vector<AcceleratorResource>> accelerators;
    std::map<HWND, std::unique_ptr<Dialog>> dialogs;
    std::vector<HWND> dialog_stack;  // open dialogs, innermost last
    std::map<HWND, ControlRef> controls;
    std::vector<MessageBoxState*> box_stack;  // open boxes, innermost last
    // Every open box (as 0) and dialog (its handle), innermost last.
    std::vector<HWND> modal_order;
    std::map<WORD, HCURSOR> cursors;     // by cursor id
    std::map<std::string, HICON> icons;  // by lower-case name
    std::deque<QueuedMessage> queue;
    std::vector<Timer> timers;
    std::map<HDROP, std::vector<std::string>> drops;  // dropped files not yet finished
    // Windows sent WM_PAINT and not validated since: the next paint for one
    // of them is a repeat and waits a little first.
    std::set<HWND> paint_unanswered;

    HWND focus = 0;
    HCURSOR cursor = 0;
    int show_count = 0;
    DWORD last_message_time = 0;
    bool last_shift = false;
    bool last_control = false;
    std::string clipboard;          // UTF-8 text
    std::string primary_selection;  // UTF-8 text
    bool quit_seen_in_modal = false;
    std::uint16_t next_handle = 0x100;
};

State& state();

// A fresh handle, unique among every window, control, menu, table, cursor
// and icon made since the last reset.
HANDLE new_handle();

// Window record of a live top-level window (not a dialog), or null.
Window* live_window(HWND window);

// Messages in the queue, stamped with the current time.
void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool shift);
// A key press with the modifier keys held for it.
void post_key(HWND window, WORD virtual_key, bool shift, bool control);

// One message as GetMessage would take it: queued ones first, then WM_PAINT
// for an invalid window. Waits on the host when `wait` and nothing is due.
// Returns false only when `wait` is false and nothing is due.
bool next_message(MSG* msg, bool remove, bool wait);

// Takes and dispatches messages until `done()` holds, as a modal loop does:
// input for windows under the modal box or dialog is dropped.
template <typename Done>
void modal_loop(Done done);
void run_modal_step();

// True when input addressed to `window` must be dropped because a modal box
// or dialog above it is open.
bool blocked_by_modal(const MSG& msg);

// Reads what the file watch holds without waiting and posts its messages.
void deliver_file_changes();
// Drops every watch (a reset).
void unwatch_all_files();
// Runs the done of every background job finished so far; true when there was one.
bool deliver_background_results();
// Forgets every job: none of their dones runs (a reset).
void cancel_background_jobs();

// A WM_TIMER for the first timer that is due (re-armed), if any.
bool take_due_timer(MSG* msg, bool remove);
// Milliseconds until the next timer is due; -1 when there is none.
int time_to_next_timer();

void fill_background(Window& window);
std::uint32_t background_pixel(const Window& window);

template <typename Done>
void modal_loop(Done done) {
    while (!done()) run_modal_step();
}

}  // namespace platform::user
