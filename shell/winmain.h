// The program's entry: class registration, the main window, the saved
// parameters and the message loop.
#pragma once

#include "core/state.h"

int16 WinMain(HINSTANCE instance, HINSTANCE previous, const char* command_line, int16 show);
BOOL register_window_class(HINSTANCE instance);

// What a host's main() calls once it has installed itself: registers the
// program's resources and runs WinMain with the given command line.
int foliovue_main(const char* command_line);
