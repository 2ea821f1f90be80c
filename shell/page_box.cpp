// The page box follows the page shown: set at every paint, which every page
// turn, open and close asks for.
#include "shell/page_box.h"

#include "dvi/document.h"
#include "platform/desktop.h"

void show_page_box(HWND window) {
    const bool shown = document_open != 0 && page_count > 0;
    SetPageBox(window, shown ? static_cast<int16>(current_page + 1) : int16{0},
               shown ? page_count : int16{0});
}
