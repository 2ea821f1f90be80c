// File > Open through the desktop's file chooser, started in the shown
// document's folder; the program's own Open dialog where the desktop has no
// chooser or the profile says `filechooser=0`.
#pragma once

#include "core/state.h"

// False when the program's own Open dialog is to run instead. Cancel leaves
// the shown document as it is; a chosen file opens as a dropped one does.
bool open_with_desktop_chooser(HWND window);
