// File > Print: the pages the print dialog names, drawn as the window draws
// them and handed to the printer. They are drawn at the printer's resolution
// (its fonts loaded for the job, as the Size command loads them) and the
// window goes back to its own Size, page and scroll position afterwards.
#include "shell/print.h"

#include "core/commands.h"
#include "platform/desktop.h"
#include "shell/page_image.h"
#include "shell/paper_resolution.h"
#include "shell/view_place.h"

namespace {

// The window's Size and view, put back after the job.
struct kept_window_view {
    HWND window;
    int16 size = resolution_index;
    int16 page = current_page;
    double x = x_scroll, y = y_scroll;

    ~kept_window_view() {
        return_to_size(window, size);
        if (document_open != 0) show_place(window, page < page_count ? page : current_page, x, y);
    }
};

}  // namespace

bool print_command(HWND window, WORD id) {
    if (id != command_print) return false;
    if (document_open == 0) return true;
    const paper_size paper = document_paper();
    PRINTJOB job;
    job.paper_width_inches = paper.width_inches;
    job.paper_height_inches = paper.height_inches;
    if (!StartPrint(window, page_count, &job)) return true;
    {
        const kept_window_view kept{window};
        choose_paper_resolution(window, paper_resolution(job.printer_dpi));
        for (int page = job.first_page; page <= job.last_page && document_open != 0; ++page) {
            platform::Surface image;
            if (!render_page_image(static_cast<int16>(page - 1), paper, image)) break;
            PrintPage(image, page_image_dpi());
        }
    }
    EndPrint();
    return true;
}
