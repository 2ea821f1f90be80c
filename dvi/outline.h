// The document's outline: hyperref's bookmarks, collected at open in the
// order they are written, nested by their counts, and their destinations
// found among the document's link targets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"

struct outline_entry {
    int level = 1;      // 1 for the top level
    int page = -1;      // the destination's page counted from 0; -1 when it names none found
    int32 v = 0;        // the destination's vertical DVI position on that page
    bool open = true;   // shown with its children
    std::string title;  // UTF-8
};

// At open, for each special in page order.
void note_outline_special(std::string_view special);
void forget_outline();

// The entries, their destinations resolved against the targets of the whole document.
std::vector<outline_entry> document_outline();
