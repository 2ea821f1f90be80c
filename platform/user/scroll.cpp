// Scroll bar ranges and positions; the position always stays in the range.
#include <algorithm>

#include "platform/user.h"
#include "platform/user/internal.h"

using namespace platform;
using namespace platform::user;

namespace {

// Keeps a range and position for each window's two scroll bars, held so that min <= pos <= max,
// and tells the host after each change. A dead window or unknown bar is ignored, and reads as
// position 0.
ScrollBarState* bar_of(Window& w, std::int16_t bar) {
    if (bar == SB_VERT) return &w.vertical;
    if (bar == SB_HORZ) return &w.horizontal;
    return nullptr;
}

}  // namespace

void SetScrollRange(HWND window, std::int16_t bar, std::int16_t min, std::int16_t max,
                    BOOL /*redraw*/) {
    Window* w = live_window(window);
    ScrollBarState* state = w ? bar_of(*w, bar) : nullptr;
    if (!state) return;
    state->min = min;
    // A reversed range collapses to its minimum, 10 to 4 becoming 10 to 10; std::clamp below needs
    // min no greater than max.
    state->max = std::max(min, max);
    state->pos = std::clamp(state->pos, state->min, state->max);
    host()->scroll_changed(*w, bar);
}

std::int16_t SetScrollPos(HWND window, std::int16_t bar, std::int16_t pos, BOOL /*redraw*/) {
    Window* w = live_window(window);
    ScrollBarState* state = w ? bar_of(*w, bar) : nullptr;
    if (!state) return 0;
    // Saved before the change, as callers get the previous position back.
    const std::int16_t old = state->pos;
    state->pos = std::clamp(pos, state->min, state->max);
    host()->scroll_changed(*w, bar);
    return old;
}

std::int16_t GetScrollPos(HWND window, std::int16_t bar) {
    Window* w = live_window(window);
    ScrollBarState* state = w ? bar_of(*w, bar) : nullptr;
    return state ? state->pos : 0;
}
