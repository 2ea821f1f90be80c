// The document commands: Open, Close and Exit, and the client-area erase.
#include "shell/document_commands.h"

#include <algorithm>
#include <cstring>

#include "core/commands.h"
#include "core/messages.h"
#include "core/names.h"
#include "dvi/document.h"
#include "dvi/figure_rasters.h"
#include "dvi/render.h"
#include "fonts/tex_fonts.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/dialogs.h"
#include "shell/font_path_check.h"
#include "shell/live_reload.h"
#include "shell/open_chooser.h"
#include "shell/open_dialog.h"
#include "shell/painting.h"
#include "shell/recent_documents.h"
#include "shell/scroll_bars.h"
#include "shell/size_menu.h"
#include "shell/source_search.h"
#include "shell/text_view.h"

namespace {

constexpr int texfonts_value_size = 8;

constexpr const char* no_file_paths_text =
    "There are no filepaths specified in your WIN.INI file. \n\n Please install them with the "
    "'filepaths' item on the Options menu.";

// Figures still being made are the closed document's: a Size or a reload
// keeps them, since they are the same figures.
void close_command(HWND window) {
    cancel_figure_jobs();
    close_document();
    clear_client_area(window);
}

void exit_command(HWND window) {
    if (document_open != 0) close_document();
    DestroyWindow(window);
}

// The Size asked for at start-up is chosen as the Size menu chooses it with no
// document open, so that the document is loaded once, at that Size.
void take_start_size(HWND window) {
    const int16 index = start_size_index;
    start_size_index = -1;
    if (index >= 0) check_resolution_item(index, GetMenu(window));
}

// The page asked for at start-up is shown as Goto shows it (one beyond the end
// is ignored), before the first paint, so that page 1 is never drawn for it.
void take_start_page() {
    const int16 page = start_page;
    start_page = -1;
    if (page <= 0 || page >= page_count) return;
    current_page = page;
    y_scroll = 0.0;
    update_vertical_scroll_bar();
    origin_y = compute_origin_y();
}

}  // namespace

void clear_client_area(HWND window) {
    window_dc = GetDC(window);
    erase_client_area();
    ReleaseDC(window, window_dc);
    window_dc = 0;
}

void reset_view() {
    x_scroll = 0.0;
    update_horizontal_scroll_bar();
    y_scroll = 0.0;
    update_vertical_scroll_bar();
    out_of_space_warned = 0;
    origin_x = compute_origin_x();
    origin_y = compute_origin_y();
}

bool reopen_document(HWND window) {
    if (open_document(dvi_path) != 0) {
        close_document();
        return false;
    }
    document_open = 1;
    forget_shown_page_text();
    watch_document(window);
    if (current_page >= page_count) current_page = static_cast<int16>(std::max(0, page_count - 1));
    request_paint(window, true);
    return true;
}

void open_command(HWND window) {
    // The buffers hold all that the file-setting dialogs may write.
    GetProfileString(profile_section, "subfile", "", subst_file_name, sizeof subst_file_name);
    GetProfileString(profile_section, "fontpath", "", font_path, sizeof font_path);
    char tex_fonts[texfonts_value_size];
    GetProfileString(profile_section, "texfonts", "1", tex_fonts, sizeof tex_fonts);
    tex_fonts_wanted = std::strcmp(tex_fonts, "0") != 0;
    // With a TeX installation the fonts come from it: nothing to set up.
    if ((subst_file_name[0] == '\0' || font_path[0] == '\0') && !tex_fonts_on()) {
        notice_box(window, no_file_paths_text);
        return;
    }
    check_font_path(font_path, sizeof font_path);
    const bool named = name_from_command_line != 0;
    if (named) take_start_size(window);
    reset_view();
    current_page = 0;
    if (document_open != 0) {
        cancel_figure_jobs();
        close_document();
    }
    if (name_from_command_line == 0) run_dialog("Open", OPENDLG);
    name_from_command_line = 0;
    if (have_dvi_name == 0) return;
    if (reopen_document(window)) {
        if (named) take_start_page();
        remember_recent_document(dvi_path);
        forward_search_after_open(window);
    } else {
        clear_client_area(window);
    }
}

bool document_command(HWND window, WORD id) {
    switch (id) {
        case command_open:
            // A name from the command line, a drop or the recent list is opened
            // as it stands; the user's Open goes to the desktop's chooser first.
            if (name_from_command_line != 0 || !open_with_desktop_chooser(window))
                open_command(window);
            return true;
        case command_close:
            if (document_open != 0) close_command(window);
            return true;
        case command_exit:
            exit_command(window);
            return true;
        default:
            return false;
    }
}
