// Colour specials of the open document: the stack and page colour every page
// starts with, collected at open, and the drawing objects that put the current
// colour in force while a page is drawn.
#include "dvi/xxx_commands.h"

#include <vector>

#include "core/messages.h"
#include "dvi/figures.h"
#include "dvi/links.h"
#include "dvi/page_scan.h"
#include "dvi/postscript_layer.h"
#include "dvi/scaled_fonts.h"
#include "dvi/source_commands.h"
#include "dvi/specials/colour_specials.h"
#include "dvi/specials/special_text.h"
#include "dvi/transforms.h"
#include "platform/gdi.h"

namespace {

// What each page starts with, by page number.
std::vector<page_colour_state> page_starts;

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

// The page being drawn.
struct drawn_page {
    bool active = false;
    page_colour_state colours;
    HBRUSH text_brush = 0, background_brush = 0;
    HPEN text_pen = 0, background_pen = 0;
    solid_objects ink, paper;
};
drawn_page drawn;

// The text objects follow the top of the colour stack.
void put_ink_in_force() {
    if (drawn.colours.stack.empty()) {
        text_brush = drawn.text_brush;
        text_pen = drawn.text_pen;
        return;
    }
    drawn.ink.make(drawn.colours.stack.top());
    text_brush = drawn.ink.brush;
    text_pen = drawn.ink.pen;
}

// Put back what the paint prepared, unless the window has made new objects
// meanwhile (a colour change during a box raised by the page).
template <typename Handle>
void restore(Handle& global, Handle mine, Handle saved) {
    if (global == mine) global = saved;
}

}  // namespace

void collect_page_specials() {
    forget_page_specials();
    page_colour_state running;
    std::string first_malformed;
    bool malformed = false;
    begin_transform_census();
    begin_layer_census();
    for (int page = 0; page < page_count; ++page) {
        page_starts.push_back(running);
        scan_page(page_table[page], [&](std::string_view text, int32 v) {
            if (apply_colour_special(text, running) == special_use::malformed && !malformed) {
                malformed = true;
                first_malformed = quoted_special(text);
            }
            note_target_special(text, page, v);
            note_source_special(text, page, v);
            note_figure_document_special(text.data(), text.size());
            note_transform_special(text, page);
            note_layer_special(text, page);
        }, layer_census_text_limit);
        // A page's colour is the last one set on it, else the one before.
        page_starts.back().has_background = running.has_background;
        page_starts.back().background = running.background;
    }
    if (malformed)
        show_warning(
            format_message(" Colour specials that cannot be used are skipped;\n the first: %s",
                           first_malformed.c_str()));
    report_transform_census();
}

void forget_page_specials() {
    page_starts.clear();
    forget_link_targets();
    forget_source_commands();
    forget_figure_document_specials();
    forget_scaled_font_reports();
    forget_page_layers();
}

page_specials::page_specials(int page) {
    // A pass that draws nothing (reading a page's text) leaves the colours and
    // the links of the page shown alone.
    if (window_dc == 0) return;
    drawn.active = true;
    drawn.text_brush = text_brush;
    drawn.text_pen = text_pen;
    drawn.background_brush = background_brush;
    drawn.background_pen = background_pen;
    drawn.colours = page >= 0 && static_cast<std::size_t>(page) < page_starts.size()
                        ? page_starts[static_cast<std::size_t>(page)]
                        : page_colour_state{};
    if (drawn.colours.has_background) {
        drawn.paper.make(drawn.colours.background);
        background_brush = drawn.paper.brush;
        background_pen = drawn.paper.pen;
    }
    put_ink_in_force();
    begin_page_links(page);
}

page_specials::~page_specials() {
    if (!drawn.active) return;
    restore(text_brush, drawn.ink.brush, drawn.text_brush);
    restore(text_pen, drawn.ink.pen, drawn.text_pen);
    restore(background_brush, drawn.paper.brush, drawn.background_brush);
    restore(background_pen, drawn.paper.pen, drawn.background_pen);
    drawn.ink.release();
    drawn.paper.release();
    drawn.active = false;
    end_page_links();
}

void interpret_special(uint32 length) {
    const std::string text = read_special(length, layer_special_text_limit());
    follow_layer_special(text);
    if (draw_figure_command(text.data(), text.size())) return;
    // Transformations move the positions: they are followed in every pass.
    if (apply_transform_special(text)) return;
    if (!drawn.active) return;
    // The page colour was settled for the whole page when it was erased.
    const bool had_background = drawn.colours.has_background;
    const COLORREF background = drawn.colours.background;
    if (apply_colour_special(text, drawn.colours) == special_use::applied) put_ink_in_force();
    drawn.colours.has_background = had_background;
    drawn.colours.background = background;
    note_link_special(text);
}

COLORREF ink_colour() {
    if (drawn.active && !drawn.colours.stack.empty()) return drawn.colours.stack.top();
    return GetSysColor(COLOR_WINDOWTEXT);
}
