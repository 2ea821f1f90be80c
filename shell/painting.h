// Painting the client area.
#pragma once

#include "core/state.h"

void on_paint(HWND window);
// A repaint of the whole client area; `at_once` skips the deferral.
void request_paint(HWND window, bool at_once);
