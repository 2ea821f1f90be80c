// The main window's procedure and the handlers it dispatches to.
#pragma once

#include "core/state.h"

LRESULT FOLIOVUEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window messages (window_messages.cpp, painting.cpp).
void on_create(HWND window);
void apply_client_size(LPARAM lParam);  // WM_SIZE steps that hold in busy mode too
void on_size(HMENU menu, LPARAM lParam);
void create_drawing_objects();
void delete_drawing_objects();
void on_destroy();
void on_paint(HWND window);

// Commands (document_commands.cpp, navigation.cpp, options.cpp). Each returns
// true when it knew the id.
void open_command(HWND window);
void clear_client_area(HWND window);
// Both scroll offsets and thumbs back to the top left, the origins with them.
void reset_view();
// Opens dvi_path and shows its current page at once (the last page when the
// file has fewer); on failure closes what was half-opened and returns false.
bool reopen_document(HWND window);
bool document_command(HWND window, WORD id);
bool navigation_command(HWND window, WORD id);
bool option_command(HWND window, HMENU menu, WORD id);
// The Size item `index` chosen: a document open is loaded again at it.
void size_command(HWND window, HMENU menu, int16 index);
// The same, at `resolution` (a mag number that no Size need have), the Size's
// check mark left where it is: the Size command returns to the Size's own.
void resolution_command(HWND window, int32 resolution);
void on_vertical_scroll(HWND window, WORD code, LPARAM lParam);
void on_horizontal_scroll(HWND window, WORD code, LPARAM lParam);
// Moves the Size check mark to item `index` and takes its resolution.
void check_resolution_item(int16 index, HMENU menu);

// Hyperlinks (link_navigation.cpp): the pointer's place, the hand over a link
// (true when it was set), a click, and Back.
void on_mouse_move(LPARAM lParam);
bool on_set_cursor();
bool on_left_button(HWND window, WPARAM keys, LPARAM lParam);  // true: it took the press
void back_command(HWND window);
// Smooth text (smooth_text.cpp): the setting read at start-up with its check
// mark, and the menu item that turns it over.
void read_smooth_setting(HWND window);
void smooth_command(HWND window, HMENU menu);

// A repaint of the whole client area; `at_once` skips the deferral.
void request_paint(HWND window, bool at_once);
