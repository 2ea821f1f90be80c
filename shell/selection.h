// The selection made with the mouse, and Copy.
#pragma once

#include "core/state.h"

// True when it knew the id.
bool copy_command(HWND window, WORD id);
// The left button in the client area: WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP.
void on_mouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
