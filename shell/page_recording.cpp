// The meaning of a page's glyphs comes from its text, read first: each
// character the drawing sets is matched, in order, with the next character
// of the text by its code and DVI position. A character the text has no
// place of (one of the packet that draws a virtual font's character whose
// text is known) belongs to the text of the character before it.
#include "shell/page_recording.h"

#include <algorithm>
#include <string>

#include "dvi/kept_page_state.h"
#include "dvi/links.h"
#include "dvi/outline.h"
#include "dvi/page_text.h"
#include "dvi/render.h"
#include "fonts/font_records.h"
#include "platform/kernel.h"
#include "shell/page_image.h"

namespace {

struct meaning_state {
    platform::DrawingRecorder* recorder = nullptr;
    const page_text* text = nullptr;
    std::vector<int> unit_of_glyph;  // -1 for glyphs of no unit
    std::vector<std::string> unit_text;
    std::size_t next_glyph = 0;
    int unit = -1;
};

meaning_state* active = nullptr;

// The text a unit's glyphs print. The page's text joins a word hyphenated
// at a line end, leaving its hyphen without text; the file keeps the hyphen
// it prints, as PDF files have it, for their readers to join.
std::vector<std::string> printed_texts(const page_text& text) {
    std::vector<std::string> texts;
    for (const text_unit& unit : text.units)
        texts.push_back(unit.text.empty() && unit.first_glyph >= 0 ? "-" : unit.text);
    return texts;
}

std::vector<int> units_of_glyphs(const page_text& text) {
    std::vector<int> units(text.glyphs.size(), -1);
    for (std::size_t u = 0; u < text.units.size(); ++u) {
        const text_unit& unit = text.units[u];
        for (int g = std::max(unit.first_glyph, 0); g <= unit.last_glyph; ++g)
            if (static_cast<std::size_t>(g) < units.size()) units[g] = static_cast<int>(u);
    }
    return units;
}

bool tell_meaning(uint32 c) {
    meaning_state& state = *active;
    const std::vector<page_glyph>& glyphs = state.text->glyphs;
    if (state.next_glyph < glyphs.size()) {
        const page_glyph& next = glyphs[state.next_glyph];
        if (next.code == c && next.h == h && next.v == v)
            state.unit = state.unit_of_glyph[state.next_glyph++];
    }
    platform::InkMeaning meaning;
    meaning.font = current_font;
    meaning.reference_x = hh;
    meaning.reference_y = vv;
    if (font_entry* font = lock_font(current_font)) {
        meaning.em_pixels = static_cast<double>(font->scaled_size) * conv;
        if (c < chars_per_font) meaning.advance_pixels = font->chars[c].pixel_advance;
        GlobalUnlock(current_font);
    }
    meaning.unit = state.unit;
    if (state.unit >= 0) meaning.text = state.unit_text[static_cast<std::size_t>(state.unit)];
    state.recorder->mean(meaning);
    return true;
}

bool in_file(int page, const std::vector<int>& file_pages) {
    return std::find(file_pages.begin(), file_pages.end(), page) != file_pages.end();
}

// The targets on the page, where links lead.
void tell_targets(int16 index, platform::DrawingRecorder& recorder) {
    for (const std::string& name : link_targets_on_page(index)) {
        link_target target;
        if (!find_link_target(name, &target)) continue;
        // TeX's origin lies an inch in from the paper's top.
        recorder.target(name, page_image_dpi() + static_cast<double>(target.v) * conv);
    }
}

// The page's links, those to targets on pages the file has not left out.
void tell_links(platform::DrawingRecorder& recorder, const std::vector<int>& file_pages) {
    for (const page_link& link : page_links()) {
        platform::LinkArea area;
        if (link.internal) {
            link_target target;
            if (!find_link_target(link.target, &target) || !in_file(target.page, file_pages))
                continue;
            area.target = link.target;
        } else {
            area.uri = link.target;
        }
        // The boxes of the glyphs of a line (boxes that share rows, one after
        // another) as one.
        for (const page_link::box& box : link.boxes) {
            platform::LinkArea::Box* line = area.boxes.empty() ? nullptr : &area.boxes.back();
            if (line != nullptr && box.top < line->bottom && box.bottom > line->top) {
                line->left = std::min<int>(line->left, box.left);
                line->right = std::max<int>(line->right, box.right);
                line->top = std::min<int>(line->top, box.top);
                line->bottom = std::max<int>(line->bottom, box.bottom);
            } else {
                area.boxes.push_back({box.left, box.top, box.right, box.bottom});
            }
        }
        recorder.link(area);
    }
}

}  // namespace

bool record_page_image(int16 index, const paper_size& paper, platform::Surface& out,
                       platform::DrawingRecorder& recorder, const std::vector<int>& file_pages) {
    page_text text;
    if (!read_page_text(index, text)) return false;
    meaning_state state{&recorder, &text, units_of_glyphs(text), printed_texts(text)};
    const kept<char_observer> kept_observer(observe_char);
    observe_char = tell_meaning;
    active = &state;
    const bool drawn = render_page_image(index, paper, out, &recorder);
    active = nullptr;
    if (drawn) {
        tell_targets(index, recorder);
        tell_links(recorder, file_pages);
    }
    return drawn;
}

void record_outline(platform::DrawingRecorder& recorder, const std::vector<int>& file_pages) {
    // The entries of the levels above the one being told: their numbers.
    std::vector<std::pair<int, int>> open_levels;  // level, entry
    for (const outline_entry& entry : document_outline()) {
        while (!open_levels.empty() && open_levels.back().first >= entry.level)
            open_levels.pop_back();
        const auto place = std::find(file_pages.begin(), file_pages.end(), entry.page);
        if (place == file_pages.end()) continue;
        const int parent = open_levels.empty() ? 0 : open_levels.back().second;
        const int number = recorder.outline_entry(
            parent, entry.title, static_cast<int>(place - file_pages.begin()) + 1,
            page_image_dpi() + static_cast<double>(entry.v) * conv, entry.open);
        open_levels.emplace_back(entry.level, number);
    }
}
