// The main window's menu, the Size items included.
#include "core/commands.h"
#include "core/names.h"
#include "core/state.h"
#include "platform/resources.h"
#include "shell/resources/foliovue_resources.h"

namespace {

// The two flags are the separator mark and the check mark; an item made here starts unchecked.
platform::MenuItemResource item(WORD id, const char* text) {
    return {id, text, false, false};
}
platform::MenuItemResource separator() {
    return {0, "", true, false};
}

// The one popup built in a loop, so that it follows the resolution table: entry i gets the id
// first_size_command + i, the same sum choose_size sends, and the ids must stay consecutive for
// that.
platform::PopupResource size_popup() {
    platform::PopupResource popup{"&Size", {}};
    for (int i = 0; i < resolution_count; ++i) {
        const WORD id = static_cast<WORD>(first_size_command + i);
        // Only the default Size starts with the check mark.
        popup.items.push_back({id, resolution_names[i], false, i == default_resolution_index});
    }
    popup.items.push_back(separator());
    popup.items.push_back(item(command_larger_size, "&Larger\t+"));
    // What follows the tab is shown as the key but binds nothing; register_foliovue_accelerators
    // does that.
    popup.items.push_back(item(command_smaller_size, "S&maller\t-"));
    return popup;
}

}  // namespace

void register_foliovue_menu() {
    platform::MenuResource menu;
    // Exit is also the anchor for the recent documents: show_recent_documents inserts them, and a
    // separator after them, before command_exit by its id. Without that item here they would have
    // no place to go.
    menu.popups.push_back(
        {"&File",
         {item(command_open, "&Open...\tCtrl+O"), item(command_close, "&Close"),
          item(command_reload, "&Reload\tF5"), item(command_print, "&Print...\tCtrl+P"),
          separator(), item(command_exit, "E&xit\tCtrl+Q"),
          item(command_about, "&About Foliovue...")}});
    menu.popups.push_back(
        {"&Edit",
         {item(command_find, "&Find...\tCtrl+F"), item(command_find_next, "Find &Next\tF3"),
          item(command_find_previous, "Find &Previous\tShift+F3"), separator(),
          item(command_copy, "&Copy\tCtrl+C")}});
    // Labels that differ only in case are different commands: "Left" is the line step on
    // Shift+Left, "LEFT" the page step on Left alone.
    menu.popups.push_back(
        {"&Page",
         {item(command_next, "Next\tPgDn"), item(command_prior, "Prior\tPgUp"),
          item(command_goto, "&Goto...\tCtrl+G"), item(command_page_box, "Page bo&x\tCtrl+L"),
          item(command_first_page, "FirstPage\tHome"), item(command_last_page, "LastPage\tEnd"),
          item(command_left_line, "Left\tShift+Left"), item(command_left_page, "LEFT\tLeft"),
          item(command_right_line, "Right\tShift+Right"), item(command_right_page, "RIGHT\tRight"),
          item(command_up_line, "Up\tShift+Up"), item(command_up_page, "UP\tUp"),
          item(command_down_line, "Down\tShift+Down"), item(command_down_page, "DOWN\tDown"),
          separator(), item(command_back, "&Back\tAlt+Left"),
          item(command_forward, "For&ward\tAlt+Right")}});
    // Popups appear in the order they are pushed, which puts Size between Page and View.
    menu.popups.push_back(size_popup());
    menu.popups.push_back({"&View", {item(command_dark, "&Dark")}});
    menu.popups.push_back(
        {"&Options",
         {item(command_reset_margins, "&ResetMargins"),
          item(command_save_parameters, "Save&Parameters"),
          item(command_file_paths, "&FilePaths..."), item(command_warnings, "&Warnings"),
          item(command_debug_font_success, "DebugFont&Success"),
          item(command_debug_font_fail, "DebugFontFai&l"), item(command_smooth, "Smooth text")}});
    // Registered under program_name, the same name the accelerator table uses.
    platform::register_menu(program_name, std::move(menu));
}
