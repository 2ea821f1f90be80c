/*
 * Shows a page at given scroll offsets, and works out the y_scroll that brings a height on the
 * page to a wanted window row.
 */
#include "shell/view_place.h"

#include "shell/painting.h"
#include "shell/scroll_bars.h"

namespace {

constexpr double place_depth_inches = 0.5;

// The window row of a point `pixels` below the origin is
// client_height - page_height_px + origin_y + pixels.
double y_scroll_putting(double pixels, double wanted_row) {
    const double wanted_origin = wanted_row - client_height + page_height_px - pixels;
    // The wanted origin is in pixels, but scroll and margins are in inches.
    return wanted_origin / screen_dpi - y_margin - y_fit;
}

}  // namespace

void show_place(HWND window, int16 page, double new_x_scroll, double new_y_scroll) {
    current_page = page;
    x_scroll = new_x_scroll;
    y_scroll = new_y_scroll;
    // Scroll bars and origins are computed from the offsets just stored, so they follow the
    // assignments and precede the paint.
    update_horizontal_scroll_bar();
    update_vertical_scroll_bar();
    origin_x = compute_origin_x();
    origin_y = compute_origin_y();
    request_paint(window, true);
}

double y_scroll_showing(double pixels) {
    return y_scroll_putting(pixels, place_depth_inches * screen_dpi);
}

double y_scroll_showing_a_third_down(double pixels) {
    return y_scroll_putting(pixels, client_height / 3.0);
}

int32 origin_row() {
    return client_height - page_height_px + origin_y;
}
