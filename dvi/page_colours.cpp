// The colour specials of the open document: what every page starts with,
// collected at open, and the drawing objects that put the current colour in
// force while a page is drawn.
#include "dvi/page_colours.h"

#include <string>
#include <vector>

#include "core/messages.h"
#include "dvi/specials/colour_specials.h"
#include "dvi/specials/special_text.h"
#include "platform/gdi.h"

namespace {

// What each page starts with, by page number.
std::vector<page_colour_state> page_starts;

// The pass at open: the colours in force so far, and the first colour special
// that could not be used.
struct open_pass {
    page_colour_state running;
    bool malformed = false;
    std::string first_malformed;
};
open_pass collected;

// The drawing objects of one colour, made when that colour is first needed.
struct solid_objects {
    bool made = false;
    COLORREF colour = 0;
    HBRUSH brush = 0;
    HPEN pen = 0;

    void make(COLORREF wanted) {
        if (made && colour == wanted) return;
        release();
        colour = wanted;
        brush = CreateSolidBrush(wanted);
        pen = CreatePen(PS_SOLID, 0, wanted);
        made = true;
    }
    void release() {
        if (brush != 0) DeleteObject(brush);
        if (pen != 0) DeleteObject(pen);
        brush = 0;
        pen = 0;
        made = false;
    }
};

// The colours and drawing objects of the page being drawn.
struct page_being_drawn {
    bool active = false;
    page_colour_state colours;
    HBRUSH text_brush = 0, background_brush = 0;
    HPEN text_pen = 0, background_pen = 0;
    solid_objects ink, paper;
};
page_being_drawn being_drawn;

// The text objects follow the top of the colour stack.
void put_ink_in_force() {
    if (being_drawn.colours.stack.empty()) {
        text_brush = being_drawn.text_brush;
        text_pen = being_drawn.text_pen;
        return;
    }
    being_drawn.ink.make(being_drawn.colours.stack.top());
    text_brush = being_drawn.ink.brush;
    text_pen = being_drawn.ink.pen;
}

// Put back what the paint prepared, unless the window has made new objects
// meanwhile (a colour change during a box raised by the page).
template <typename Handle>
void restore(Handle& global, Handle mine, Handle saved) {
    if (global == mine) global = saved;
}

// The page started last takes the page colour in force at its end: the last
// one set on it, else the one before.
void finish_last_page() {
    if (page_starts.empty()) return;
    page_starts.back().has_background = collected.running.has_background;
    page_starts.back().background = collected.running.background;
}

// Every page up to `page` starts with what was in force at its beginning.
void start_pages_through(int page) {
    while (static_cast<int>(page_starts.size()) <= page) {
        finish_last_page();
        page_starts.push_back(collected.running);
    }
}

}  // namespace

void note_colour_special(std::string_view text, int page) {
    start_pages_through(page);
    if (apply_colour_special(text, collected.running) == special_use::malformed &&
        !collected.malformed) {
        collected.malformed = true;
        collected.first_malformed = quoted_special(text);
    }
}

void finish_page_colours() {
    start_pages_through(page_count - 1);
    finish_last_page();
    if (collected.malformed)
        show_warning(
            format_message(" Colour specials that cannot be used are skipped;\n the first: %s",
                           collected.first_malformed.c_str()));
}

void forget_page_colours() {
    page_starts.clear();
    collected = open_pass{};
}

void begin_page_colours(int page) {
    being_drawn.active = true;
    being_drawn.text_brush = text_brush;
    being_drawn.text_pen = text_pen;
    being_drawn.background_brush = background_brush;
    being_drawn.background_pen = background_pen;
    being_drawn.colours = page >= 0 && static_cast<std::size_t>(page) < page_starts.size()
                              ? page_starts[static_cast<std::size_t>(page)]
                              : page_colour_state{};
    if (being_drawn.colours.has_background) {
        being_drawn.paper.make(being_drawn.colours.background);
        background_brush = being_drawn.paper.brush;
        background_pen = being_drawn.paper.pen;
    }
    put_ink_in_force();
}

void end_page_colours() {
    if (!being_drawn.active) return;
    restore(text_brush, being_drawn.ink.brush, being_drawn.text_brush);
    restore(text_pen, being_drawn.ink.pen, being_drawn.text_pen);
    restore(background_brush, being_drawn.paper.brush, being_drawn.background_brush);
    restore(background_pen, being_drawn.paper.pen, being_drawn.background_pen);
    being_drawn.ink.release();
    being_drawn.paper.release();
    being_drawn.active = false;
}

void apply_page_colour_special(std::string_view text) {
    if (!being_drawn.active) return;
    // The page colour was settled for the whole page when it was erased.
    const bool had_background = being_drawn.colours.has_background;
    const COLORREF background = being_drawn.colours.background;
    if (apply_colour_special(text, being_drawn.colours) == special_use::applied) put_ink_in_force();
    being_drawn.colours.has_background = had_background;
    being_drawn.colours.background = background;
}

COLORREF ink_colour() {
    if (being_drawn.active && !being_drawn.colours.stack.empty())
        return being_drawn.colours.stack.top();
    return GetSysColor(COLOR_WINDOWTEXT);
}
