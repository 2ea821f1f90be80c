// Turning to a place of the document: a page, scrolled so that a given height
// of it stands near the top of the window.
#pragma once

#include "core/state.h"

// Shows `page` with these scroll offsets, painted at once.
void show_place(HWND window, int16 page, double new_x_scroll, double new_y_scroll);
// The y_scroll that puts the point `pixels` below the DVI origin (at the
// current Size) half an inch below the top of the window.
double y_scroll_showing(double pixels);
// The same a third of the way down the window, where the eye looks first
// for a line an editor asked for.
double y_scroll_showing_a_third_down(double pixels);
// The window row of the DVI origin's height: what pixels below it are offset by.
int32 origin_row();
