// Double clicks on the vertical scroll bar of a three-page document, from a
// view scrolled half an inch down its page, and where each leaves the view:
// one table, run by the headless shell tests and by the Qt viewer's.
#pragma once

#include <vector>

#include "core/state.h"

namespace test_support {

struct page_turn_click {
    const char* what;
    int16 start;  // the page shown before the double click
    WORD code;    // SB_LINEDOWN (the arrow) or SB_PAGEUP (the shaft above the thumb)
    int16 page;   // the page shown afterwards
    double y;     // y_scroll afterwards
};

inline const std::vector<page_turn_click>& page_turn_clicks() {
    static const std::vector<page_turn_click> clicks = {
        {"middle page, arrow down: the top of the next page", 1, SB_LINEDOWN, 2, 0.0},
        {"middle page, shaft above: the top of the previous page", 1, SB_PAGEUP, 0, 0.0},
        {"last page, arrow down: the first click's step taken back", 2, SB_LINEDOWN, 2, -0.5},
        {"first page, shaft above: the first click's step taken back", 0, SB_PAGEUP, 0, -0.5},
    };
    return clicks;
}

}  // namespace test_support
