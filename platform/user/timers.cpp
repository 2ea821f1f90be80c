// Window timers. A due timer gives one WM_TIMER however long it was overdue,
// and counts its next interval from then, as the platform it follows does.
#include <algorithm>

#include "platform/kernel.h"
#include "platform/user.h"
#include "platform/user/internal.h"

namespace platform::user {

namespace {

// Signed distance on the wrapping 32-bit clock.
std::int32_t until(DWORD due, DWORD now) {
    return static_cast<std::int32_t>(due - now);
}

}  // namespace

bool take_due_timer(MSG* msg, bool remove) {
    const DWORD now = GetCurrentTime();
    for (Timer& timer : state().timers) {
        if (until(timer.due, now) > 0) continue;
        *msg = MSG{};
        msg->hwnd = timer.window;
        msg->message = WM_TIMER;
        msg->wParam = timer.id;
        msg->time = now;
        state().last_message_time = now;
        if (remove) timer.due = now + timer.interval;
        return true;
    }
    return false;
}

int time_to_next_timer() {
    const DWORD now = GetCurrentTime();
    int best = -1;
    for (const Timer& timer : state().timers) {
        const int wait = std::max<std::int32_t>(0, until(timer.due, now));
        if (best < 0 || wait < best) best = wait;
    }
    return best;
}

}  // namespace platform::user

using platform::user::state;

WORD SetTimer(HWND window, WORD id, WORD elapse, void* /*callback*/) {
    if (!platform::user::live_window(window)) return 0;
    // An interval of 0 would fire without end.
    const DWORD interval = std::max<DWORD>(elapse, 1);
    KillTimer(window, id);
    state().timers.push_back({window, id, interval, GetCurrentTime() + interval});
    return id;
}

BOOL KillTimer(HWND window, WORD id) {
    const auto removed = std::erase_if(state().timers, [&](const platform::user::Timer& t) {
        return t.window == window && t.id == id;
    });
    return removed != 0 ? TRUE : FALSE;
}
