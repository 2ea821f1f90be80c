// The option commands: Size, ResetMargins, FilePaths and SaveParameters.
#include "shell/options.h"

#include <cstdio>

#include "core/commands.h"
#include "core/messages.h"
#include "core/names.h"
#include "dvi/document.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/dialogs.h"
#include "shell/document_commands.h"
#include "shell/saved_settings.h"
#include "shell/scroll_bars.h"
#include "shell/size_menu.h"
#include "shell/smooth_text.h"

namespace {

constexpr const char* close_first_text =
    "You must close the current file before setting the default file specs";
constexpr const char* file_paths_text = "This will write your file defaults to your win.ini file.";
constexpr const char* save_parameters_text =
    "This will save your current margin setting (from the last ResetMargins) and d.p.i. value "
    "to your Win.ini file. ";

}  // namespace

// The same file again at the new resolution, on the same page from its top; a
// file that now has fewer pages shows its last one.
void size_command(HWND window, HMENU menu, int16 index) {
    // Has to come first: index goes no further than this call, and font_resolution is read only
    // afterwards.
    check_resolution_item(index, menu);
    resolution_command(window, font_resolution);
}

void resolution_command(HWND window, int32 resolution) {
    font_resolution = resolution;
    reset_view();
    // Without a document the new resolution is just kept for the next one opened.
    if (document_open == 0) return;
    close_document();
    // Cleared before the reload, so that the state says no document is open until one has been
    // loaded again.
    document_open = 0;
    reopen_document(window);
}

namespace {

void file_paths_command() {
    if (document_open != 0) {
        show_error(close_first_text);
        return;
    }
    if (MessageBox(main_window, file_paths_text, "Filepaths", confirmation_box_style) == IDCANCEL) {
        // Cancel skips both dialogs; otherwise the second runs after the first, however that one
        // ended.
        return;
    }
    run_dialog("FontPath", FPOPENDLG);
    run_dialog("FontSubs", FSOPENDLG);
}

void save_parameters_command() {
    if (MessageBox(main_window, save_parameters_text, "Save Parameters", confirmation_box_style) !=
        IDOK) {
        return;
    }
    // Index, x margin, y margin, separated by spaces: 3, 1.0 and 0.5 are written as "3
    // 1.000000e+00 5.000000e-01". A reader of the setting depends on this order. The current
    // scroll is not included; it counts only once ResetMargins has moved it into the margins.
    std::snprintf(message_text, sizeof message_text, "%d %le %le", resolution_index, x_margin,
                  y_margin);
    save_setting("params", message_text);
}

// The view becomes the margins; the sums, and so the origins, stay.
void reset_margins_command() {
    // The scroll must be added before it is cleared: a margin of 1.0 with a scroll of 0.25 becomes
    // 1.25 with 0. As the page does not move, only the scroll bars need an update and no paint is
    // asked for.
    y_margin += y_scroll;
    x_margin += x_scroll;
    y_scroll = 0.0;
    x_scroll = 0.0;
    update_vertical_scroll_bar();
    update_horizontal_scroll_bar();
}

}  // namespace

bool option_command(HWND window, HMENU menu, WORD id) {
    // The Size items take resolution_count consecutive ids, and the distance from the first is the
    // index, counted from 0. They are tested ahead of the switch, so no other command may have an
    // id in this range.
    if (id >= first_size_command && id < first_size_command + resolution_count) {
        size_command(window, menu, static_cast<int16>(id - first_size_command));
        return true;
    }
    switch (id) {
        case command_warnings:
            toggle_warnings();
            return true;
        case command_debug_font_success:
            toggle_debug_font_success();
            return true;
        case command_debug_font_fail:
            toggle_debug_font_fail();
            return true;
        case command_reset_margins:
            reset_margins_command();
            return true;
        case command_file_paths:
            file_paths_command();
            return true;
        case command_save_parameters:
            save_parameters_command();
            return true;
        case command_smooth:
            smooth_command(window, menu);
            return true;
        case command_about:
            run_dialog("AboutBox", ABOUTD);
            return true;
        default:
            return false;
    }
}
