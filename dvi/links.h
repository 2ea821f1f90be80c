// Hyperlinks of the open document, as hyperref writes them for its hypertex
// driver (html: specials) and its default dvips driver (ps: specials around
// pdfmark annotations): where the targets lie, and the areas of the links of
// the page last drawn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/state.h"
#include "fonts/font_records.h"

// The place of a named target: its page and its vertical DVI position there.
struct link_target {
    int page = 0;
    int32 v = 0;
};

// A link of the page last drawn. `target` is a name inside the document when
// `internal`, else the URL as written.
struct page_link {
    std::string target;
    bool internal = false;
    // Boxes in window pixels as the page was drawn: left, top, right, bottom
    // (right and bottom exclusive), one for each line of the link, from its
    // first ink to its last and as high as the line's text; `baseline` is the
    // row of the line's baseline.
    struct box {
        int16 left, top, right, bottom;
        int16 baseline = 0;
    };
    std::vector<box> boxes;
};

// At open, for each special in page order: targets are noted.
void note_target_special(std::string_view special, int page, int32 v);
void forget_link_targets();
bool find_link_target(const std::string& name, link_target* target);
// The names of the targets on `page` (counted from 0), in order of name.
std::vector<std::string> link_targets_on_page(int page);

// While a page is drawn: link starts and ends, and the ink drawn between them.
void begin_page_links(int page);
void end_page_links();
void note_link_special(std::string_view special);
void note_glyph_box(const char_entry& ce);
void note_rule_box(int16 left, int16 top, int16 width, int16 height);

// The link under window pixel (x, y) of the page last drawn, with the view as
// it is now; null when there is none.
const page_link* link_at(int16 x, int16 y);
// Page number of the page whose links link_at knows, -1 for none, and those links.
int links_page();
const std::vector<page_link>& page_links();
