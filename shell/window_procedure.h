// The main window's procedure: every message to its handler.
#pragma once

#include "core/state.h"

LRESULT FOLIOVUEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
