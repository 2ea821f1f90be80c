// Find: the find bar's commands and the search of the document's text.
#pragma once

#include <string>

#include "core/state.h"
#include "shell/text_view.h"

// The next (or, backward, the previous) place of `query` from the match
// shown, else from the start of the page shown, round the document; false
// when there is none. Nothing on the screen changes.
bool find_match(const std::string& query, bool backward, text_span& match);
// True when it knew the id.
bool find_command(HWND window, WORD id);
