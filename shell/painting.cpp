// WM_PAINT: the current page drawn, and the deferral of repaints.
#include "shell/painting.h"

#include <cstdint>

#include "dvi/document.h"
#include "dvi/figure_rasters.h"
#include "dvi/postscript_layer.h"
#include "dvi/render.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/dark_pages.h"
#include "shell/page_box.h"
#include "shell/scroll_bars.h"
#include "shell/text_view.h"

namespace {

bool paint_is_due() {
    if (paint_state == 0) {
        paint_state = 1;
        paint_request_time = static_cast<uint32>(GetMessageTime());
        return false;
    }
    if (paint_state == 1) {
        const uint32 waited = static_cast<uint32>(GetCurrentTime()) - paint_request_time;
        return static_cast<std::int64_t>(waited) >= paint_delay;
    }
    return true;
}

void validate(HWND window) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
}

// A 0-page document, or a reload that left the page index past the end, has
// no page to draw: the window stays erased.
bool page_exists() {
    return current_page >= 0 && current_page < page_count;
}

void repaint_with_figure() {
    request_paint(main_window, true);
}

void draw_current_page() {
    memory_dc = CreateCompatibleDC(window_dc);
    glyph_bitmap = CreateBitmap(32, 32, 1, 1, nullptr);
    SetCursor(LoadCursor(0, IDC_WAIT));
    ShowCursor(TRUE);
    // Figures and PostScript layers are made off the window's thread: the
    // page is shown at once, and again with each once it is there.
    const layers_off_the_window_thread off_thread;
    when_figure_made = repaint_with_figure;
    const int16 failed = render_page(current_page);
    when_figure_made = nullptr;
    if (failed != 0) {
        document_open = 0;
        close_document();
    }
    SetCursor(LoadCursor(0, IDC_ARROW));
    ShowCursor(FALSE);
    DeleteDC(memory_dc);
    DeleteObject(glyph_bitmap);
    memory_dc = 0;
    glyph_bitmap = 0;
}

}  // namespace

// Drawing during a box that render_page raised would re-enter the page
// interpreter half way through; that paint is owed until the outer one ends.
void on_paint(HWND window) {
    if (paint_in_progress) {
        validate(window);
        repaint_owed = true;
        return;
    }
    if (!paint_is_due()) return;

    paint_in_progress = true;
    repaint_owed = false;
    show_page_box(window);
    update_vertical_scroll_bar();
    // A page erases the client area at its bop: the class background's erase
    // would only be drawn over, so the window is validated without it.
    const bool draws_page = document_open != 0 && page_exists();
    if (draws_page && page_erases_client(page_table[current_page]))
        ValidateRect(window, nullptr);
    else
        validate(window);
    window_dc = GetDC(window);
    if (draws_page) draw_current_page();
    // A page that failed closed the document: no marks then.
    if (document_open != 0 && page_exists()) {
        draw_text_marks();
        show_dark_if_chosen(window_dc);
    }
    ReleaseDC(window, window_dc);
    window_dc = 0;
    paint_state = 0;
    paint_in_progress = false;
    if (repaint_owed) {
        repaint_owed = false;
        request_paint(window, true);
    }
}

void request_paint(HWND window, bool at_once) {
    InvalidateRect(window, nullptr, TRUE);
    if (at_once) paint_state = 2;
}
