// The colours of the open document's pages: the colour stack and page colour
// each page starts with, collected at open, and the current colour put in
// force through the drawing objects while a page is drawn.
#pragma once

#include <string_view>

#include "core/state.h"

// At open, each colour special in page order.
void note_colour_special(std::string_view text, int page);
// The pass at open is over: the pages without colour specials get their
// starts too, and one warning names the first colour special that cannot be used.
void finish_page_colours();
void forget_page_colours();

// While page `page` is drawn, its page colour and starting colour stack are
// in force (through the drawing objects of the paint); put back at its end.
void begin_page_colours(int page);
void end_page_colours();
// A colour special met on the page being drawn.
void apply_page_colour_special(std::string_view text);

// What a single-pixel rule is set in: the current colour, else the text colour.
COLORREF ink_colour();
