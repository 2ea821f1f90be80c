// Printing: the host's printer, asked through the host.
#include <algorithm>
#include <cstdint>

#include "platform/desktop.h"
#include "platform/host.h"

// Passes printing on to the host and turns its answers into BOOLs and the 16-bit fields of
// PRINTJOB. When StartPrint returns FALSE, the job's page range and resolution are left as they
// were.
BOOL StartPrint(HWND window, std::int16_t page_count, PRINTJOB* job) {
    if (!job || page_count <= 0) return FALSE;
    int first = 1, last = page_count;
    if (!platform::host()->print_start(window, page_count, job->paper_width_inches,
                                       job->paper_height_inches, first, last))
        return FALSE;
    // The range is kept ordered and inside the document: of 10 pages, 0 to 99 becomes 1 to 10, and
    // 8 to 3 becomes 8 to 8.
    job->first_page = static_cast<std::int16_t>(std::clamp(first, 1, static_cast<int>(page_count)));
    job->last_page = static_cast<std::int16_t>(
        std::clamp(last, static_cast<int>(job->first_page), static_cast<int>(page_count)));
    job->printer_dpi = static_cast<std::int16_t>(
        std::clamp(platform::host()->print_resolution(), 0, static_cast<int>(INT16_MAX)));
    return TRUE;
}

BOOL PrintPage(const platform::Surface& page, double dpi) {
    return platform::host()->print_page(page, dpi) ? TRUE : FALSE;
}

BOOL EndPrint() {
    return platform::host()->print_end() ? TRUE : FALSE;
}
