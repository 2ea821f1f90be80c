// Find: the text of the find bar looked for in the pages' text, without
// regard to case, across line ends (a line end or a run of blanks matches any
// run of blanks in the text looked for), page after page from the page shown,
// round to the start again. The view turns and scrolls to each match.
#include "shell/find.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/commands.h"
#include "dvi/page_search.h"
#include "platform/desktop.h"
#include "shell/painting.h"
#include "shell/place_history.h"
#include "shell/scroll_bars.h"
#include "shell/text_view.h"

namespace {

constexpr std::int16_t find_text_size = 256;
constexpr const char* not_found_text = "not found";
constexpr double match_row_fraction = 1.0 / 3;  // where a match that was out of view is put

std::optional<text_span> find_from_current(const std::vector<char32_t>& query, bool backward) {
    const bool have_match = span_shown(found_span);
    for (int step = 0; step <= page_count; ++step) {
        const int offset = backward ? -step : step;
        const auto page =
            static_cast<int16>(((current_page + offset) % page_count + page_count) % page_count);
        page_text text;
        read_page_text(page, text);
        const folded_text folded = fold_page(text);
        std::size_t from = backward ? folded.chars.size() : 0;
        if (step == 0 && have_match) {
            const std::size_t start = folded_start(folded, found_span.first);
            from = backward ? start : start + 1;
        } else if (step == page_count) {
            // Round again to the page we started on: its part we skipped.
            if (!have_match) break;
            from = backward ? folded.chars.size() : 0;
        }
        if (const auto at = search_folded(folded, query, from, backward)) {
            return make_span(text, page, folded.unit_of[*at],
                             folded.unit_of[*at + query.size() - 1]);
        }
    }
    return std::nullopt;
}

// Turns to the match's page and scrolls the match into view when it is not.
void show_match(HWND window, const text_span& m) {
    if (m.page != current_page) {
        leave_place();
        current_page = m.page;
        y_scroll = 0.0;
        update_vertical_scroll_bar();
        origin_y = compute_origin_y();
    }
    found_span = m;
    const page_text& text = shown_page_text();
    int top = client_height, bottom = 0, left = client_width, right = 0;
    for (std::size_t u = m.first; u <= m.last; ++u) {
        const text_unit& unit = text.units[u];
        if (unit.first_glyph < 0) continue;
        for (int g = unit.first_glyph; g <= unit.last_glyph; ++g) {
            const page_glyph& glyph = text.glyphs[static_cast<std::size_t>(g)];
            top = std::min<int>(top, glyph.baseline - glyph.ascent);
            bottom = std::max<int>(bottom, glyph.baseline + glyph.descent);
            left = std::min<int>(left, glyph.left);
            right = std::max<int>(right, glyph.left + glyph.pixel_width);
        }
    }
    if (top < 0 || bottom > client_height) {
        y_scroll += (client_height * match_row_fraction - top) / screen_dpi;
        update_vertical_scroll_bar();
        origin_y = compute_origin_y();
    }
    if (left < 0 || right > client_width) {
        x_scroll += (client_width * match_row_fraction - left) / screen_dpi;
        update_horizontal_scroll_bar();
        origin_x = compute_origin_x();
    }
    request_paint(window, true);
}

void find_again(HWND window, bool backward) {
    char buffer[find_text_size];
    GetFindBarText(window, buffer, find_text_size);
    const std::vector<char32_t> query = fold_query(buffer);
    if (query.empty()) {
        ShowFindBar(window, TRUE);
        return;
    }
    text_span found;
    if (!find_match(buffer, backward, found)) {
        if (span_shown(found_span)) request_paint(window, true);
        found_span = {};
        SetFindBarStatus(window, not_found_text);
        return;
    }
    SetFindBarStatus(window, "");
    show_match(window, found);
}

}  // namespace

bool find_match(const std::string& query, bool backward, text_span& match) {
    const std::vector<char32_t> folded = fold_query(query);
    if (document_open == 0 || page_count <= 0 || folded.empty()) return false;
    const std::optional<text_span> found = find_from_current(folded, backward);
    if (found) match = *found;
    return found.has_value();
}

bool find_command(HWND window, WORD id) {
    if (id >= command_find && id <= command_find_close) forget_shown_page_text();
    switch (id) {
        case command_find:
            ShowFindBar(window, TRUE);
            return true;
        case command_find_next:
        case command_find_previous:
            find_again(window, id == command_find_previous);
            return true;
        case command_find_close:
            ShowFindBar(window, FALSE);
            if (span_shown(found_span)) request_paint(window, true);
            found_span = {};
            return true;
        default:
            return false;
    }
}
