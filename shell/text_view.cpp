// The page's text at the current view, and the highlights over the page:
// the match of Find in one colour, the selection in another, drawn on top of
// the page's pixels by "pattern and destination", so the ink stays black.
#include "shell/text_view.h"

#include <algorithm>
#include <string>

#include "platform/gdi.h"

text_span found_span;
text_span selected_span;

namespace {

constexpr COLORREF found_colour = RGB(0xFF, 0xD8, 0x40);
constexpr COLORREF selected_colour = RGB(0x9C, 0xC8, 0xFF);
constexpr DWORD pattern_and_destination = 0x00A000C9;  // DPa

// What the text of the page shown was read for.
struct view_key {
    std::string document;
    int16 page = -1;
    double conv = 0;
    int32 origin_x = 0, origin_y = 0;
    int16 client_height = 0, page_height_px = 0;
    bool operator==(const view_key&) const = default;
};

view_key key_now() {
    return {std::string(dvi_path) + '#' + std::to_string(page_count),
            current_page,
            conv,
            origin_x,
            origin_y,
            client_height,
            page_height_px};
}

struct shown_text {
    bool read = false;
    view_key key;
    page_text text;
} shown;

struct box {
    int left, top, right, bottom;
};

// One box per run of glyphs on one baseline, so that the gaps between words
// are highlighted too.
std::vector<box> boxes_of(const page_text& text, const text_span& span) {
    std::vector<box> out;
    for (std::size_t u = span.first; u <= span.last && u < text.units.size(); ++u) {
        const text_unit& unit = text.units[u];
        if (unit.first_glyph < 0) continue;
        for (int g = unit.first_glyph; g <= unit.last_glyph; ++g) {
            const page_glyph& glyph = text.glyphs[static_cast<std::size_t>(g)];
            const box b{glyph.left, glyph.baseline - glyph.ascent,
                        glyph.left + std::max<int>(glyph.pixel_width, 1),
                        glyph.baseline + glyph.descent};
            if (!out.empty() && out.back().bottom == b.bottom && out.back().top == b.top &&
                b.left >= out.back().left) {
                out.back().right = std::max(out.back().right, b.right);
            } else {
                out.push_back(b);
            }
        }
    }
    return out;
}

void highlight(const text_span& span, COLORREF colour) {
    if (!span_shown(span)) return;
    const std::vector<box> boxes = boxes_of(shown_page_text(), span);
    if (boxes.empty()) return;
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ before = SelectObject(window_dc, brush);
    for (const box& b : boxes) {
        BitBlt(window_dc, static_cast<int16>(b.left), static_cast<int16>(b.top),
               static_cast<int16>(b.right - b.left), static_cast<int16>(b.bottom - b.top), 0, 0, 0,
               pattern_and_destination);
    }
    SelectObject(window_dc, before);
    DeleteObject(brush);
}

}  // namespace

const page_text& shown_page_text() {
    const view_key key = key_now();
    if (!shown.read || !(shown.key == key)) {
        shown.read = true;
        shown.key = key;
        shown.text = {};
        read_page_text(current_page, shown.text);
    }
    return shown.text;
}

void forget_shown_page_text() {
    shown.read = false;
}

text_span make_span(const page_text& text, int16 page, std::size_t first, std::size_t last) {
    return {page, first, last, key_now().document, text_between(text, first, last)};
}

// A span shows while its page is shown and still holds its text (a new
// version of the document may have changed it).
bool span_shown(const text_span& span) {
    return document_open != 0 && span.page >= 0 && span.page == current_page &&
           span.document == key_now().document &&
           text_between(shown_page_text(), span.first, span.last) == span.text;
}

void draw_text_marks() {
    highlight(found_span, found_colour);
    highlight(selected_span, selected_colour);
}
