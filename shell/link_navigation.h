// Hyperlinks: the pointer's place, the hand over a link, and a click.
#pragma once

#include "core/state.h"

void on_mouse_move(LPARAM lParam);
bool on_set_cursor();                                          // true when it set the hand
bool on_left_button(HWND window, WPARAM keys, LPARAM lParam);  // true: it took the press
