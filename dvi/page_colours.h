// The specials (xxx commands) of the open document that change what a page
// shows: colours, and the link areas and targets of hyperlinks.
#pragma once

#include <string>
#include <string_view>

#include "core/state.h"

// One pass over every page at open: the colour stack and page colour each page
// starts with, where the link targets lie, and the source specials. Warns once about colour
// specials that cannot be used.
void collect_page_specials();
void forget_page_specials();

// While one page is drawn: its page colour and starting colour stack are in
// force (through the drawing objects of the paint), and are put back after.
class page_specials {
public:
    explicit page_specials(int page);
    ~page_specials();
    page_specials(const page_specials&) = delete;
    page_specials& operator=(const page_specials&) = delete;
};

// The special of `length` bytes at the current position of `dvi_file` on the
// page being drawn: acted on, and read past.
void interpret_special(uint32 length);

// What a single-pixel rule is set in: the current colour, else the text colour.
COLORREF ink_colour();
