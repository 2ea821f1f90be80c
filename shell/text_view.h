// The text behind the page in the window: Find, the selection made with the
// mouse, Copy, and the highlights they draw over the page.
#pragma once

#include <cstddef>
#include <string>

#include "core/state.h"
#include "dvi/page_text.h"

// A run of units of one page's text, in the document it was made in.
struct text_span {
    int16 page = -1;  // -1: none
    std::size_t first = 0, last = 0;
    std::string document;
    std::string text;  // what the units held when the span was made
};
// Units first..last of `text`, the text of `page`.
text_span make_span(const page_text& text, int16 page, std::size_t first, std::size_t last);

// The text of the page shown, read at the current view and kept while the
// page, the Size and the scroll position stay, so a paint with a highlight
// reads no page twice; forgotten whenever the document is loaded again (Open,
// a Size, a new version) and at each Find or selection command.
const page_text& shown_page_text();
void forget_shown_page_text();

// The match of the last Find and the selection, each drawn over its page
// while that page is shown; both end when the document closes.
extern text_span found_span;
extern text_span selected_span;
bool span_shown(const text_span& span);

// Draws the highlights of the page shown into window_dc (during a paint).
void draw_text_marks();

// The next (or, backward, the previous) place of `query` from the match
// shown, else from the start of the page shown, round the document; false
// when there is none. Nothing on the screen changes.
bool find_match(const std::string& query, bool backward, text_span& match);

// Edit commands (find.cpp, selection.cpp): true when they knew the id.
bool find_command(HWND window, WORD id);
bool copy_command(HWND window, WORD id);
bool print_command(HWND window, WORD id);  // print.cpp
// The left button in the client area: WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP.
void on_mouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
