// Back and Forward through the places the user left by jumps: followed
// links, Goto, Find turning the page and forward search, as a browser's
// history goes.
#pragma once

#include "core/state.h"

// Before a jump: the place shown now becomes the one Back returns to, and
// the places Forward would go to are forgotten.
void leave_place();
void back_command(HWND window);
void forward_command(HWND window);
