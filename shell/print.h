// File, Print.
#pragma once

#include "core/state.h"

// True when it knew the id.
bool print_command(HWND window, WORD id);
