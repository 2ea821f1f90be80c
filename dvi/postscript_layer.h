// The PostScript layer of a page: the pictures that packages such as TikZ,
// pgfplots and PSTricks draw through PostScript specials, run by Ghostscript
// with dvips's own prologues as dvips would print the page, and multiplied
// onto the client under the page's glyphs and rules. The same run answers
// the transformation in force after each special, through which the text
// inside the pictures is drawn.
//
// One run per page and Size, kept for repaints; a page whose PostScript fails
// is drawn without its layer, with one warning, and not run again.
#pragma once

#include <string_view>

#include "core/state.h"

// Open: a pass over every special of the document (see
// collect_page_specials): which pages have PostScript for the layer, the
// colour each starts with, the literal headers, header= files and paper.
void begin_layer_census();
void note_layer_special(std::string_view text, int page);
void forget_page_layers();

// How much of a special the passes read: all of a PostScript special,
// within reason, while its page's program is written.
std::size_t layer_special_text_limit();
// The same for the pass at open, which reads the literal headers.
constexpr std::size_t layer_census_text_limit = 1u << 20;

// One pass of render_page over page `page` of page_table. A pass that draws
// makes the page's layer first when it has none (the only place Ghostscript
// runs for it); every pass follows the transformations that the layer
// answered, so that the text of a page is read where it is drawn.
class page_layer_pass {
public:
    explicit page_layer_pass(int page);
    ~page_layer_pass();
    page_layer_pass(const page_layer_pass&) = delete;
    page_layer_pass& operator=(const page_layer_pass&) = delete;
};

// Set by the window program: a paint of the window inside a
// layers_off_the_window_thread scope starts the page's Ghostscript run as a
// background job and shows the page at once without its layer; when the job
// is done, layer_arrived is called (to paint the page again). Everywhere else
// (the renderer, printing, the tests) a page waits for its layer.
extern bool layers_in_background;
extern void (*layer_arrived)();
class layers_off_the_window_thread {
public:
    layers_off_the_window_thread();
    ~layers_off_the_window_thread();
    layers_off_the_window_thread(const layers_off_the_window_thread&) = delete;
    layers_off_the_window_thread& operator=(const layers_off_the_window_thread&) = delete;
};

// At the page's bop, once the client is erased: the layer under what follows.
void draw_page_layer();
// Whether the page is being read for its layer's program (drawing nothing).
bool reading_page_for_layer();
// Each special of the page as it is met, before the program acts on it.
void follow_layer_special(std::string_view text);
