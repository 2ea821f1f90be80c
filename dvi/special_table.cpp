// The table of the families of specials. A special goes to one family only;
// the order of the table is the order in which the page hooks run and the
// warnings after open are shown.
#include "dvi/special_table.h"

#include <cctype>
#include <string>

#include "dvi/figures.h"
#include "dvi/links.h"
#include "dvi/outline.h"
#include "dvi/page_colours.h"
#include "dvi/page_scan.h"
#include "dvi/paper_size.h"
#include "dvi/postscript_layer.h"
#include "dvi/source_marks.h"
#include "dvi/specials/special_text.h"
#include "dvi/transforms.h"

namespace {

// Prefixes are matched after leading white space and may overlap between families, as family_of
// takes the longest match.
constexpr std::string_view figure_prefixes[] = {"psfile=", "header="};
constexpr std::string_view paper_prefixes[] = {"papersize="};
constexpr std::string_view transform_prefixes[] = {"ps:", "\""};
constexpr std::string_view colour_prefixes[] = {"color", "background"};
constexpr std::string_view link_prefixes[] = {"html:", hyperref_ps_prefix};
constexpr std::string_view source_prefixes[] = {"src:"};

// A family with sees_every_special must supply both at_open and while_read, which are called for
// it without a null check; its empty prefix list keeps family_of from choosing it, so it is not
// told of the same special twice. Other hooks may be null.
constexpr special_family families[] = {
    {"PostScript layer",
     {},
     false,
     true,
     [](std::string_view text, int page, int32) { note_layer_special(text, page); },
     follow_layer_special,
     nullptr,
     nullptr,
     forget_page_layers,
     nullptr},
    {"figures", figure_prefixes, false, false,
     [](std::string_view text, int, int32) { note_figure_header_special(text); },
     [](std::string_view text) { draw_figure_special(text.data(), text.size()); }, nullptr, nullptr,
     forget_figure_headers, nullptr},
    {"paper", paper_prefixes, false, false,
     [](std::string_view text, int, int32) { note_paper_special(text); }, nullptr, nullptr, nullptr,
     forget_document_paper, nullptr},
    {"colours", colour_prefixes, true, false,
     [](std::string_view text, int page, int32) { note_colour_special(text, page); },
     apply_page_colour_special, begin_page_colours, end_page_colours, forget_page_colours,
     finish_page_colours},
    // Transformations move the positions: they are followed in every pass
    // but the reading of a page for its PostScript, whose positions are
    // dvips's, on the page's own grid.
    {"transformations", transform_prefixes, false, false,
     [](std::string_view text, int page, int32) { note_transform_special(text, page); },
     [](std::string_view text) {
         if (!reading_page_for_layer()) apply_transform_special(text);
     },
     nullptr, nullptr, begin_transform_census, report_transform_census},
    // Bookmarks share the links' prefix: both read every such special at open.
    {"links", link_prefixes, true, false,
     [](std::string_view text, int page, int32 v) {
         note_target_special(text, page, v);
         note_outline_special(text);
     },
     note_link_special, begin_page_links, end_page_links,
     [] {
         // Both stores are filled by the at_open hook above, so both are emptied together;
         // otherwise a second collection would add to the old entries.
         forget_link_targets();
         forget_outline();
     },
     nullptr},
    {"source marks", source_prefixes, false, false, note_source_special, nullptr, nullptr, nullptr,
     forget_source_marks, nullptr},
};

// Whether the page being read is drawn, rather than read for its text.
bool page_drawn = false;

}  // namespace

// The longest matching prefix wins, so a longer prefix that itself begins with ps: takes its
// specials from the transformations wherever it stands in the table. On equal lengths the earlier
// entry stays. Null when nothing matches, including for blank text. White space is dropped from
// the local view only, so the hooks still receive it.
const special_family* family_of(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    const special_family* best = nullptr;
    std::size_t best_length = 0;
    for (const special_family& family : families)
        for (const std::string_view prefix : family.prefixes)
            if (prefix.size() > best_length && starts_with_nocase(text, prefix)) {
                best = &family;
                best_length = prefix.size();
            }
    return best;
}

// Families that see every special are told first, then the one that owns it, if there is one.
void note_special_at_open(std::string_view text, int page, int32 v) {
    for (const special_family& family : families)
        if (family.sees_every_special) family.at_open(text, page, v);
    const special_family* family = family_of(text);
    if (family != nullptr && family->at_open != nullptr) family->at_open(text, page, v);
}

// Follows the same order as note_special_at_open, but passes over drawing_only families while
// page_drawn is false, so reading a page without a window leaves their page state alone.
void act_on_special(std::string_view text) {
    for (const special_family& family : families)
        if (family.sees_every_special && (page_drawn || !family.drawing_only))
            family.while_read(text);
    const special_family* family = family_of(text);
    if (family == nullptr || family->while_read == nullptr) return;
    if (family->drawing_only && !page_drawn) return;
    family->while_read(text);
}

// The order matters: forgetting first empties what an earlier collection left and also starts the
// transform census, then the pages are scanned in ascending order, which source marks rely on, and
// the after_open hooks run once the last page has been noted.
void collect_page_specials() {
    forget_page_specials();
    for (int page = 0; page < page_count; ++page)
        scan_page(
            page_table[page],
            [page](std::string_view text, int32 v) { note_special_at_open(text, page, v); },
            layer_census_text_limit);
    for (const special_family& family : families)
        if (family.after_open != nullptr) family.after_open();
}

void forget_page_specials() {
    for (const special_family& family : families)
        if (family.forget != nullptr) family.forget();
}

// Must exist before the page's first special is acted on, since it sets page_drawn, which
// act_on_special consults. The page counts as drawn when there is a window_dc.
page_specials::page_specials(int page) {
    page_drawn = window_dc != 0;
    for (const special_family& family : families)
        if (family.page_begins != nullptr && (page_drawn || !family.drawing_only))
            family.page_begins(page);
}

// Tests the page_drawn stored by the constructor, not window_dc again, so the families ended are
// chosen by the same test as those begun even if window_dc has changed meanwhile. The flag is
// cleared only after the hooks have run.
page_specials::~page_specials() {
    for (const special_family& family : families)
        if (family.page_ends != nullptr && (page_drawn || !family.drawing_only)) family.page_ends();
    page_drawn = false;
}

// Reads the special's text under the limit the PostScript layer gives at this moment, then hands
// it to the families. Outside the life of a page_specials object page_drawn is false, and
// drawing_only families would ignore it.
void interpret_special(uint32 length) {
    act_on_special(read_special(length, layer_special_text_limit()));
}
