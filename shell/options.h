// The option commands: Size, ResetMargins, FilePaths and SaveParameters.
#pragma once

#include "core/state.h"

// True when it knew the id.
bool option_command(HWND window, HMENU menu, WORD id);
// The Size item `index` chosen: a document open is loaded again at it.
void size_command(HWND window, HMENU menu, int16 index);
// The same, at `resolution` (a mag number that no Size need have), the Size's
// check mark left where it is: the Size command returns to the Size's own.
void resolution_command(HWND window, int32 resolution);
