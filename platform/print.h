// Printing through the host's print dialog. StartPrint asks the user which of
// the pages 1..page_count to print (and how, copies included: the printer
// makes those); FALSE when the dialog was cancelled or there is no printer.
// Each page image then goes to PrintPage, and EndPrint sends the job.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

struct PRINTJOB {
    std::int16_t first_page = 0;  // counted from 1
    std::int16_t last_page = 0;
};

BOOL StartPrint(HWND window, std::int16_t page_count, PRINTJOB* job);
// `page` was drawn at `dpi` pixels to the inch, its top left corner the
// paper's.
BOOL PrintPage(const platform::Surface& page, double dpi);
BOOL EndPrint();
