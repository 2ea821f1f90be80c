// Turning pages and scrolling.
#pragma once

#include "core/state.h"

// True when it knew the id.
bool navigation_command(HWND window, WORD id);
void on_vertical_scroll(HWND window, WORD code, LPARAM lParam);
void on_horizontal_scroll(HWND window, WORD code, LPARAM lParam);
