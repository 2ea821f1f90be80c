// What a desktop viewer is expected to do besides the classic commands:
// reload, the next larger or smaller Size (by command and by Ctrl with the
// wheel) and the recent entries of the File menu.
#pragma once

#include "core/state.h"

// Larger and smaller Size, the recent entries: true when `id` was one.
bool desktop_command(HWND window, HMENU menu, WORD id);
void on_mouse_wheel(HWND window, HMENU menu, WPARAM keys, LPARAM lParam);
