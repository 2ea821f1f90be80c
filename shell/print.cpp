// File > Print: the pages the print dialog names, drawn as the window draws
// them (at the resolution of the Size in force) and handed to the printer.
#include "platform/user.h"

#include "shell/page_image.h"
#include "core/commands.h"
#include "shell/text_view.h"

bool print_command(HWND window, WORD id) {
    if (id != command_print) return false;
    if (document_open == 0) return true;
    PRINTJOB job;
    if (!StartPrint(window, page_count, &job)) return true;
    for (int page = job.first_page; page <= job.last_page; ++page) {
        platform::Surface image;
        if (!render_page_image(static_cast<int16>(page - 1), image)) break;
        PrintPage(image, page_image_dpi());
    }
    EndPrint();
    return true;
}
