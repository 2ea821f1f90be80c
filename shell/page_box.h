// The page box: the current page and the page count kept shown by the host.
#pragma once

#include "core/state.h"

// The page shown and the count, or no document.
void show_page_box(HWND window);
