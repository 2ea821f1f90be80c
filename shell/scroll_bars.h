// Scroll thumbs from the scroll offsets, and the Size check mark.
#pragma once

#include "core/state.h"

void update_vertical_scroll_bar();
void update_horizontal_scroll_bar();
void check_resolution_item(int16 index, HMENU menu);
