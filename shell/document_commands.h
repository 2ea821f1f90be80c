// The document commands: Open, Close and Exit, the client-area erase, and
// the document opened again.
#pragma once

#include "core/state.h"

void open_command(HWND window);
void clear_client_area(HWND window);
// Both scroll offsets and thumbs back to the top left, the origins with them.
void reset_view();
// Opens dvi_path and shows its current page at once (the last page when the
// file has fewer); on failure closes what was half-opened and returns false.
bool reopen_document(HWND window);
// True when it knew the id.
bool document_command(HWND window, WORD id);
