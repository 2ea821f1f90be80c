// Moving through the document: page turns, Goto, line and page steps, and
// the two scroll bars.
#include "shell/navigation.h"

#include <algorithm>

#include "core/commands.h"
#include "platform/desktop.h"
#include "shell/dialogs.h"
#include "shell/page_box.h"
#include "shell/painting.h"
#include "shell/place_history.h"
#include "shell/scroll_bars.h"

namespace {

// The cast makes the division fractional whatever the type of screen_dpi: 600 pixels at 96 dots
// per inch give 6.25 inches, not 6.
double client_extent(int16 pixels) {
    return static_cast<double>(pixels) / screen_dpi;
}

// The new scroll is stored first because the bar and the origin are worked out from the globals,
// not from an argument. Nothing here limits the value, so a caller may pass an amount beyond the
// edge of the page.
void vertical_tail(HWND window, double new_y_scroll) {
    y_scroll = new_y_scroll;
    update_vertical_scroll_bar();
    origin_y = compute_origin_y();
    request_paint(window, true);
}

void horizontal_tail(HWND window, double new_x_scroll) {
    x_scroll = new_x_scroll;
    update_horizontal_scroll_bar();
    origin_x = compute_origin_x();
    request_paint(window, true);
}

// Does no range check of its own: callers must make sure that page lies from 0 to page_count - 1.
// The new page is shown from its top.
void turn_to(HWND window, int16 page) {
    current_page = page;
    vertical_tail(window, 0.0);
}

// FirstPage and LastPage: a 0-page document targets page 0, never index -1.
void go_to_end(HWND window, int16 target) {
    // Compared before the assignment below, which would make the two equal.
    if (current_page != target) request_paint(window, true);
    current_page = target;
    y_scroll = 0.0;
    update_vertical_scroll_bar();
    origin_y = compute_origin_y();
}

// Goto's page, counted from 1, from its dialog or from the page box.
void go_to_typed_page(HWND window) {
    // From here on goto_page counts from 0. With 10 pages, a typed 10 becomes 9 and is taken, 11
    // becomes 10 and is refused, and 0 becomes -1 and is refused. The page already shown is
    // refused too, so no place is recorded for a move that goes nowhere.
    goto_page = static_cast<int16>(goto_page - 1);
    if (goto_page == current_page || goto_page < 0 || goto_page >= page_count) return;
    // Has to run while current_page and y_scroll still describe the place being left; turn_to
    // overwrites both.
    leave_place();
    turn_to(window, goto_page);
}

void goto_command(HWND window) {
    run_dialog("GotoBox", FGOPENDLG);
    go_to_typed_page(window);
}

// The page box's number goes where Goto would take it; the box then shows the
// page it is at, whatever was typed.
void page_box_command(HWND window) {
    char text[94];
    GetPageBoxText(window, text, sizeof text);
    goto_page = typed_page_number(text);
    go_to_typed_page(window);
    show_page_box(window);
}

// The four steps are shares of the window in inches, so they grow with it: 960 pixels at 96 dots
// per inch with a line_step of 0.1 would move by 1 inch.
double small_step_x() {
    return client_width * line_step / screen_dpi;
}
double large_step_x() {
    return client_width * page_step / screen_dpi;
}
double small_step_y() {
    return client_height * line_step / screen_dpi;
}
double large_step_y() {
    return client_height * page_step / screen_dpi;
}

}  // namespace

bool navigation_command(HWND window, WORD id) {
    // Answered before the test for an open document, so the box can take the focus without one.
    if (id == command_page_box) {
        FocusPageBox(window);
        return true;
    }
    // Relies on the ids from command_next to command_down_page being consecutive. An id inside
    // that range without a case below does nothing but still counts as known.
    if (id != command_goto && id != page_box_entered_command &&
        (id < command_next || id > command_down_page))
        return false;
    // The id is known even when there is nothing to move, so the answer stays true.
    if (document_open == 0) return true;
    switch (id) {
        case page_box_entered_command:
            page_box_command(window);
            break;
        case command_goto:
            goto_command(window);
            break;
        case command_next:
            if (current_page < page_count - 1)
                turn_to(window, static_cast<int16>(current_page + 1));
            break;
        case command_prior:
            if (current_page > 0) turn_to(window, static_cast<int16>(current_page - 1));
            break;
        case command_first_page:
            go_to_end(window, 0);
            break;
        case command_last_page:
            go_to_end(window, static_cast<int16>(std::max(0, page_count - 1)));
            break;
        // Left and up add to the scroll, right and down subtract: the scroll is added to the
        // margin to place the page, so a larger value pushes the page right or down and uncovers
        // what lies left or above.
        case command_left_line:
            horizontal_tail(window, x_scroll + small_step_x());
            break;
        case command_left_page:
            horizontal_tail(window, x_scroll + large_step_x());
            break;
        case command_right_line:
            horizontal_tail(window, x_scroll - small_step_x());
            break;
        case command_right_page:
            horizontal_tail(window, x_scroll - large_step_x());
            break;
        case command_up_line:
            vertical_tail(window, y_scroll + small_step_y());
            break;
        case command_up_page:
            vertical_tail(window, y_scroll + large_step_y());
            break;
        case command_down_line:
            vertical_tail(window, y_scroll - small_step_y());
            break;
        case command_down_page:
            vertical_tail(window, y_scroll - large_step_y());
            break;
        default:
            break;
    }
    return true;
}

// The second click of a double click turns the page; at either end of the
// document it takes back the step the first click made.
void on_vertical_scroll(HWND window, WORD code, LPARAM lParam) {
    if (document_open == 0) return;
    const double extent = client_extent(client_height);
    // Holds for a plain press on the bar; any other last button message, such as a double click,
    // takes the page turning branches below.
    const bool single_click = last_nc_button == static_cast<int16>(WM_NCLBUTTONDOWN);
    double step = 0.0;
    switch (code) {
        case SB_LINEUP:
        case SB_LINEDOWN:
            step = line_step * extent;
            break;
        case SB_PAGEUP:
        case SB_PAGEDOWN:
            step = page_step * extent;
            break;
        // The thumb gives an absolute position, so y_scroll is set here. Both up and down are
        // false for this code, and only the origin and the paint request follow.
        case SB_THUMBPOSITION: {
            const auto position = static_cast<int16>(LOWORD(static_cast<DWORD>(lParam)));
            y_scroll = scroll_of_vertical_thumb(position);
            paint_state = 2;
            break;
        }
        // Other codes, such as SB_THUMBTRACK during a drag, change nothing; the page moves when
        // the thumb is let go.
        default:
            return;
    }
    const bool up = code == SB_LINEUP || code == SB_PAGEUP;
    const bool down = code == SB_LINEDOWN || code == SB_PAGEDOWN;
    if (single_click) {
        if (up) y_scroll += step;
        if (down) y_scroll -= step;
    } else if (up) {
        if (current_page > 0) {
            current_page = static_cast<int16>(current_page - 1);
            y_scroll = 0.0;
        } else {
            // The first click on page 0 added this same step: from 0 to 0.625, say, and now back
            // to 0.
            y_scroll -= step;
        }
    } else if (down) {
        if (current_page < page_count - 1) {
            current_page = static_cast<int16>(current_page + 1);
            y_scroll = 0.0;
        } else {
            y_scroll += step;
        }
    }
    origin_y = compute_origin_y();
    request_paint(window, false);
}

// The horizontal bar steps by fractions of the client height, as the keyboard
// commands do not.
void on_horizontal_scroll(HWND window, WORD code, LPARAM lParam) {
    const double extent = client_extent(client_height);
    // Worked out in a local, so the early returns leave x_scroll as it was.
    double x = x_scroll;
    switch (code) {
        case SB_LINEUP:
            x += line_step * extent;
            break;
        case SB_LINEDOWN:
            x -= line_step * extent;
            break;
        case SB_PAGEUP:
            x += page_step * extent;
            break;
        case SB_PAGEDOWN:
            x -= page_step * extent;
            break;
        case SB_THUMBPOSITION:
            if (document_open == 0) return;
            x = scroll_of_horizontal_thumb(static_cast<int16>(LOWORD(static_cast<DWORD>(lParam))));
            break;
        default:
            return;
    }
    horizontal_tail(window, x);
}
