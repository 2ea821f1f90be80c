// Smooth text: the setting read at start-up with its check mark, and the menu
// item that turns it over.
#pragma once

#include "core/state.h"

void read_smooth_setting(HWND window);
void smooth_command(HWND window, HMENU menu);
