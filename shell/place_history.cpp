#include "shell/place_history.h"

#include <string>
#include <vector>

#include "shell/view_place.h"

namespace {

constexpr std::size_t max_history = 100;

struct view_place {
    std::string document;
    int16 page;
    double x_scroll;
    double y_scroll;
};
std::vector<view_place> back_places;
std::vector<view_place> forward_places;

view_place place_now() {
    return {dvi_path, current_page, x_scroll, y_scroll};
}

void remember(std::vector<view_place>& places, const view_place& place) {
    if (places.size() == max_history) places.erase(places.begin());
    places.push_back(place);
}

// The newest place of `from` in this document is shown; the place left goes
// onto `to`. Places in another document (the user opened a new one) are dropped.
void step(HWND window, std::vector<view_place>& from, std::vector<view_place>& to) {
    while (!from.empty() && from.back().document != dvi_path) from.pop_back();
    if (from.empty() || document_open == 0) return;
    const view_place place = from.back();
    from.pop_back();
    if (place.page < 0 || place.page >= page_count) return;
    remember(to, place_now());
    show_place(window, place.page, place.x_scroll, place.y_scroll);
}

}  // namespace

void leave_place() {
    if (document_open == 0) return;
    remember(back_places, place_now());
    forward_places.clear();
}

void back_command(HWND window) {
    step(window, back_places, forward_places);
}

void forward_command(HWND window) {
    step(window, forward_places, back_places);
}
