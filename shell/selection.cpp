// Selecting the page's text with the mouse and copying it: a drag selects the
// text between the two points in reading order, a double click a word, a
// triple click a line; Copy puts the selection on the clipboard, and every
// selection made becomes the primary selection.
#include "shell/selection.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "core/commands.h"
#include "platform/desktop.h"
#include "platform/user.h"
#include "shell/painting.h"
#include "shell/text_view.h"

namespace {

constexpr int click_slop = 4;  // pixels a click of a double click may be off by

struct click_state {
    bool dragging = false;
    std::size_t anchor = 0;
    int count = 0;  // 1, 2 or 3: characters, words, lines
    int x = 0, y = 0;
    LONG time = 0;
} clicks;

int16 low_signed(LPARAM lParam) {
    return static_cast<int16>(LOWORD(lParam));
}
int16 high_signed(LPARAM lParam) {
    return static_cast<int16>(HIWORD(lParam));
}

// The unit of the glyph nearest to (x, y): its box's distance, rows counting
// more than columns so that the nearest line wins.
std::optional<std::size_t> unit_at(const page_text& text, int x, int y) {
    std::optional<std::size_t> best;
    std::int64_t best_distance = std::numeric_limits<std::int64_t>::max();
    for (std::size_t u = 0; u < text.units.size(); ++u) {
        const text_unit& unit = text.units[u];
        if (unit.first_glyph < 0) continue;
        const page_glyph& g = text.glyphs[static_cast<std::size_t>(unit.first_glyph)];
        const int right = g.left + std::max<int>(g.pixel_width, 1);
        const int dx = x < g.left ? g.left - x : x >= right ? x - right + 1 : 0;
        const int top = g.baseline - g.ascent;
        const int dy = y < top                      ? top - y
                       : y > g.baseline + g.descent ? y - g.baseline - g.descent
                                                    : 0;
        const std::int64_t distance = static_cast<std::int64_t>(dy) * 16 + dx;
        if (distance < best_distance) {
            best_distance = distance;
            best = u;
        }
    }
    return best;
}

bool in_word(const text_unit& unit) {
    if (unit.first_glyph < 0 || unit.text.empty()) return false;
    int32_t at = 0;
    UChar32 c = 0;
    U8_NEXT(unit.text.data(), at, static_cast<int32_t>(unit.text.size()), c);
    return c >= 0 && u_isalnum(c);
}

// Whether unit u belongs to the same word (or line) as its neighbour.
bool goes_on(const text_unit& unit, bool lines) {
    return lines ? unit.text != "\n" : in_word(unit);
}

// The word (or line) around the units first..last.
void widen(const page_text& text, std::size_t& first, std::size_t& last, bool lines) {
    if (!lines && !in_word(text.units[first])) return;  // a lone mark: itself
    while (first > 0 && goes_on(text.units[first - 1], lines)) --first;
    while (last + 1 < text.units.size() && goes_on(text.units[last + 1], lines)) ++last;
}

void select_to(HWND window, std::size_t unit) {
    const page_text& text = shown_page_text();
    std::size_t first = std::min(clicks.anchor, unit);
    std::size_t last = std::max(clicks.anchor, unit);
    if (clicks.count >= 2) widen(text, first, last, clicks.count >= 3);
    const text_span span = make_span(text, current_page, first, last);
    if (span_shown(selected_span) && selected_span.first == first && selected_span.last == last)
        return;
    selected_span = span;
    request_paint(window, true);
}

void button_down(HWND window, int x, int y) {
    const LONG now = GetMessageTime();
    const bool again = clicks.count > 0 && std::abs(x - clicks.x) <= click_slop &&
                       std::abs(y - clicks.y) <= click_slop &&
                       static_cast<DWORD>(now - clicks.time) <= GetDoubleClickTime();
    clicks.count = again ? clicks.count % 3 + 1 : 1;
    clicks.x = x;
    clicks.y = y;
    clicks.time = now;
    if (span_shown(selected_span)) request_paint(window, true);
    selected_span = {};
    if (document_open == 0) return;
    const auto unit = unit_at(shown_page_text(), x, y);
    if (!unit) return;
    clicks.dragging = true;
    clicks.anchor = *unit;
    if (clicks.count >= 2) select_to(window, *unit);
}

}  // namespace

void on_mouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    forget_shown_page_text();
    const int x = low_signed(lParam), y = high_signed(lParam);
    if (message == WM_LBUTTONDOWN) {
        button_down(window, x, y);
        return;
    }
    if (!clicks.dragging || document_open == 0) return;
    if (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON) == 0) return;
    if (const auto unit = unit_at(shown_page_text(), x, y)) select_to(window, *unit);
    if (message != WM_LBUTTONUP) return;
    clicks.dragging = false;
    // The selection made, as the desktop's other programs offer it: once, at
    // the release, not at every step of a drag.
    if (span_shown(selected_span))
        SetPrimarySelectionText(
            text_between(shown_page_text(), selected_span.first, selected_span.last).c_str());
}

bool copy_command(HWND window, WORD id) {
    if (id != command_copy) return false;
    (void)window;
    forget_shown_page_text();
    if (!span_shown(selected_span)) return true;
    const std::string text =
        text_between(shown_page_text(), selected_span.first, selected_span.last);
    SetClipboardText(text.c_str());
    return true;
}
