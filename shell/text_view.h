// The text behind the page in the window, shared by Find and the selection:
// the spans they mark and the highlights drawn for them over the page.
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
