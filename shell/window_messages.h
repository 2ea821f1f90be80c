// The main window's own messages: creation, size, the drawing objects and
// destruction.
#pragma once

#include "core/state.h"

void on_create(HWND window);
void apply_client_size(LPARAM lParam);  // WM_SIZE steps that hold in busy mode too
void on_size(HMENU menu, LPARAM lParam);
void create_drawing_objects();
void delete_drawing_objects();
void on_destroy();
