// The source specials that latex -src-specials writes ("src:LINE FILE"): a
// coarser way between source and page than a SyncTeX file, for documents made
// without one. Collected at open with the height on its page of each.
#pragma once

#include <string>
#include <string_view>

#include "core/state.h"

struct source_mark {
    int page = 0;  // index into page_table
    int32 v = 0;   // vertical DVI position on the page
    std::string file;
    int line = 0;
};

void note_source_special(std::string_view special, int page, int32 v);
void forget_source_marks();
bool have_source_marks();
// The mark of `file` at `line`, or else the nearest one before it, or else the
// first one after it.
bool source_mark_for(const std::string& file, int line, source_mark* mark);
// The last mark on `page` at or above height v, else the page's first.
bool source_mark_at(int page, int32 v, source_mark* mark);
