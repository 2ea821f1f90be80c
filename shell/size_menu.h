// The Size menu's check mark and the resolution it stands for, set from the
// Size commands, the saved parameters and the start-up Size alike.
#pragma once

#include "core/state.h"

// Moves the Size check mark to item `index` and takes its resolution.
void check_resolution_item(int16 index, HMENU menu);
