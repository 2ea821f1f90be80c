// The message queue. Posted messages are taken in order; WM_PAINT is never
// queued but made for an invalid window whenever nothing else waits, again
// and again until the window is validated. A repeat for a window that its
// last WM_PAINT left invalid first waits a little on the host, so a
// procedure that holds its paint back does not burn a processor.
#include <algorithm>

#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user/internal.h"

namespace platform::user {

namespace {

constexpr int kPaintRepeatWaitMs = 10;

bool is_input(UINT message) {
    switch (message) {
        case WM_COMMAND:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSCOMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MOUSEMOVE:
        case WM_MOUSEWHEEL:
        case WM_XBUTTONDOWN:
        case WM_DROPFILES:
            return true;
        default:
            return false;
    }
}

HWND invalid_window() {
    for (HWND handle : state().window_order) {
        const Window* w = live_window(handle);
        if (w && w->invalid) return handle;
    }
    return 0;
}

void take(MSG* msg, const QueuedMessage& entry) {
    *msg = entry.msg;
    state().last_message_time = entry.msg.time;
    state().last_shift = entry.shift;
    state().last_control = entry.control;
}

}  // namespace

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool shift) {
    QueuedMessage entry;
    entry.msg.hwnd = window;
    entry.msg.message = message;
    entry.msg.wParam = wParam;
    entry.msg.lParam = lParam;
    entry.msg.time = GetCurrentTime();
    entry.shift = shift;
    state().queue.push_back(entry);
}

void post_key(HWND window, WORD virtual_key, bool shift, bool control) {
    post(window, WM_KEYDOWN, virtual_key, 1, shift);
    state().queue.back().control = control;
}

bool blocked_by_modal(const MSG& msg) {
    const State& s = state();
    if (s.modal_order.empty() || !is_input(msg.message)) return false;
    // Only the innermost dialog takes input; a box takes none through the
    // queue (the host answers it directly).
    const HWND innermost = s.modal_order.back();
    return innermost == 0 || msg.hwnd != innermost;
}

bool next_message(MSG* msg, bool remove, bool wait) {
    State& s = state();
    bool waited_for_repeat = false;
    for (;;) {
        if (s.queue.empty()) {
            deliver_background_results();
            deliver_file_changes();
        }
        while (!s.queue.empty()) {
            if (blocked_by_modal(s.queue.front().msg)) {
                s.queue.pop_front();
                continue;
            }
            take(msg, s.queue.front());
            if (remove) s.queue.pop_front();
            return true;
        }
        // Timers before paints: a paint held back must not hold timers back.
        if (take_due_timer(msg, remove)) return true;
        if (const HWND window = invalid_window()) {
            if (s.paint_unanswered.count(window) && !waited_for_repeat) {
                waited_for_repeat = true;
                host()->wait_for_input(kPaintRepeatWaitMs);
                continue;
            }
            *msg = MSG{};
            msg->hwnd = window;
            msg->message = WM_PAINT;
            msg->time = GetCurrentTime();
            s.last_message_time = msg->time;
            if (remove) s.paint_unanswered.insert(window);
            return true;
        }
        if (!wait) return false;
        host()->wait_for_input(time_to_next_timer());
    }
}

void run_modal_step() {
    // Waiting is done here rather than inside next_message, so that the
    // caller sees an answer or an ended dialog as soon as the host gives it.
    MSG msg;
    if (!next_message(&msg, true, false)) {
        host()->wait_for_input(time_to_next_timer());
        return;
    }
    if (msg.message == WM_QUIT) {
        // Keep the request for the program's own loop once the modal one ends.
        state().quit_seen_in_modal = true;
        return;
    }
    DispatchMessage(&msg);
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

// The program never filters by window or message range, so the filters are
// not looked at.
BOOL GetMessage(MSG* msg, HWND /*window*/, UINT /*first*/, UINT /*last*/) {
    MSG local;
    if (!msg) msg = &local;
    if (state().quit_seen_in_modal && state().box_stack.empty() && state().dialog_stack.empty()) {
        state().quit_seen_in_modal = false;
        post(0, WM_QUIT, 0, 0, state().last_shift);
    }
    next_message(msg, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND /*window*/, UINT /*first*/, UINT /*last*/, WORD remove) {
    MSG local;
    if (!msg) msg = &local;
    const bool take = (remove & PM_REMOVE) != 0;
    if (next_message(msg, take, false)) return TRUE;
    // Nothing queued: let the host hand over input that is waiting on its side
    // (without blocking), so a loop that only peeks still sees the user.
    host()->wait_for_input(0);
    return next_message(msg, take, false) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* /*msg*/) {
    return FALSE;
}

LONG DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    post(window, message, wParam, lParam, state().last_shift);
    return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (platform::Dialog* dialog = find_dialog_state(window)) {
        return dialog->procedure ? dialog->procedure(window, message, wParam, lParam) : 0;
    }
    const Window* w = live_window(window);
    if (!w || !w->procedure) return 0;
    return w->procedure(window, message, wParam, lParam);
}

void PostQuitMessage(std::int16_t exit_code) {
    post(0, WM_QUIT, static_cast<WPARAM>(exit_code), 0, state().last_shift);
}

LONG GetMessageTime() {
    return static_cast<LONG>(state().last_message_time);
}

WORD GetDoubleClickTime() {
    // Clamped: a huge value would make a 16-bit paint delay negative and hold
    // every paint back for ever.
    return static_cast<WORD>(std::clamp(host()->double_click_time(), 20, 5000));
}

double GetDevicePixelRatio() {
    constexpr double lowest = 1.0, highest = 8.0;
    const double ratio = host()->device_pixel_ratio();
    if (!(ratio >= lowest)) return lowest;  // NaN too
    return std::min(ratio, highest);
}

std::int16_t GetKeyState(std::int16_t virtual_key) {
    constexpr std::int16_t down = -128;  // high bit set
    if (virtual_key == static_cast<std::int16_t>(VK_SHIFT) && state().last_shift) return down;
    if (virtual_key == static_cast<std::int16_t>(VK_CONTROL) && state().last_control) return down;
    return 0;
}

namespace platform {

void pump_pending(HWND main_window, HACCEL accelerators) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<std::int16_t>(msg.wParam));
            return;
        }
        if (!accelerators || !TranslateAccelerator(main_window, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

}  // namespace platform
