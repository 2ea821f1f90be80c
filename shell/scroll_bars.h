// The scroll thumbs, set from the scroll offsets.
#pragma once

#include "core/state.h"

void update_vertical_scroll_bar();
void update_horizontal_scroll_bar();
