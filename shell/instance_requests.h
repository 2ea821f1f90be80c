// A later start of the viewer for a document that this window already shows
// hands it over instead of opening a second window on it.
#pragma once

#include <string>
#include <vector>

#include "core/state.h"

// The request to show `dvi` (an absolute path) at 1-based `page`, 0 for none.
std::string show_document_message(const std::string& dvi, int page);
// The fields of a request as WM_COPYDATA brings it, the kind first. Nonzero
// when it was a request to show the document this window shows: the window is
// raised and turned to the page asked for.
LRESULT take_show_document(HWND window, const std::vector<std::string>& fields);
