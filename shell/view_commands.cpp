// Reload, View > Dark, the Size steps by command and by Ctrl with the wheel, and the
// recent entries of the File menu.
#include "shell/view_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/commands.h"
#include "shell/dark_pages.h"
#include "shell/named_open.h"
#include "shell/options.h"
#include "shell/recent_documents.h"

namespace {

// Wheel turns with Ctrl not yet worth a whole Size step.
int wheel_rest = 0;

// The Size `steps` items away from the checked one, kept inside the menu; at
// either end nothing happens.
void step_size(HWND window, HMENU menu, int steps) {
    const int index = std::clamp(resolution_index + steps, 0, resolution_count - 1);
    if (index == resolution_index) return;
    size_command(window, menu, static_cast<int16>(index));
}

void open_recent(HWND window, int index) {
    const std::vector<std::string> paths = recent_documents();
    if (index < static_cast<int>(paths.size())) {
        open_named_document(window, paths[static_cast<std::size_t>(index)].c_str());
    }
}

}  // namespace

bool desktop_command(HWND window, HMENU menu, WORD id) {
    if (id >= command_recent_first && id < command_recent_first + recent_count) {
        open_recent(window, id - command_recent_first);
        return true;
    }
    switch (id) {
        case command_larger_size:
            step_size(window, menu, 1);
            return true;
        case command_smaller_size:
            step_size(window, menu, -1);
            return true;
        case command_dark:
            dark_command(window, menu);
            return true;
        default:
            return false;
    }
}

// Ctrl with the wheel: a notch away from the user is the next larger Size,
// one towards the user the next smaller; a fine wheel adds up to notches.
void on_mouse_wheel(HWND window, HMENU menu, WPARAM keys, LPARAM lParam) {
    if ((keys & MK_CONTROL) == 0) return;
    wheel_rest += static_cast<int16>(HIWORD(static_cast<DWORD>(lParam)));
    const int steps = wheel_rest / WHEEL_DELTA;
    wheel_rest -= steps * WHEEL_DELTA;
    if (steps != 0) step_size(window, menu, steps);
}
