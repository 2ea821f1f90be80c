// The dialog templates: Open, the three one-entry dialogs (FontPath, FontSubs,
// GotoBox) and the About box, registered with the platform by name.
#include <string>

#include "core/commands.h"
#include "core/names.h"
#include "platform/resources.h"
#include "shell/resources/control_styles.h"
#include "shell/resources/foliovue_resources.h"

namespace {

using namespace resource_style;
using platform::ControlKind;

// Id 1 is Windows' IDOK, the command a dialog gets for Enter, which is why this is also the
// default button. The text varies because Open names its action.
platform::ControlResource ok_button(const char* text, std::int16_t x, std::int16_t y) {
    return {1,    ControlKind::DefPushButton,
            text, x,
            y,    50,
            14,   control | tab_stop | default_push_button};
}

// Id 2 is Windows' IDCANCEL, the command a dialog gets for Escape.
platform::ControlResource cancel_button(std::int16_t x, std::int16_t y) {
    return {2, ControlKind::PushButton, "Cancel", x, y, 50, 14, control | tab_stop};
}

void register_open_dialog() {
    platform::DialogResource dialog{10, 10, 148, 112, dialog_window, {}};
    // The order matters: it is the Tab order, and the mnemonic of a static text moves the focus to
    // the next control that can take it. Alt+N therefore reaches the entry field and Alt+F the
    // file list. The directory shares the caption's row: the caption ends at 4 + 32 = 36 and the
    // directory starts at 40.
    dialog.controls = {
        {control_prompt, ControlKind::Static, "Open File &Name:", 4, 4, 60, 10, control | group},
        {control_entry, ControlKind::Edit, "", 4, 16, 100, 12,
         control | border | tab_stop | edit_auto_hscroll},
        {control_files_caption, ControlKind::Static, "&Files in", 4, 40, 32, 10, control | group},
        {control_file_list, ControlKind::ListBox, "&Files in", 4, 52, 70, 56,
         control | border | vertical_scroll | tab_stop | list_notify | list_sort},
        {control_directory, ControlKind::Static, "", 40, 40, 100, 10, control | group},
        ok_button("&Open", 87, 60),
        cancel_button(87, 80),
    };
    platform::register_dialog("Open", std::move(dialog));
}

// A prompt, one entry field, Ok and Cancel.
void register_entry_dialog(const char* name, const char* prompt) {
    platform::DialogResource dialog{10, 10, 148, 112, dialog_window, {}};
    dialog.controls = {
        {control_prompt, ControlKind::Static, prompt, 4, 4, 132, 12, control | group},
        {control_entry, ControlKind::Edit, "", 4, 30, 132, 12,
         control | border | tab_stop | edit_auto_hscroll},
        ok_button("&Ok", 87, 60),
        cancel_button(87, 80),
    };
    platform::register_dialog(name, std::move(dialog));
}

void register_about_dialog() {
    platform::DialogResource dialog{20, 37, 143, 88, dialog_window, {}};
    // Only the button is a tab stop. The title is made a std::string first so that the version
    // text can be appended to it.
    dialog.controls = {
        {-1, ControlKind::StaticCentred, program_name, 48, 2, 36, 12,
         control | group | static_centre},
        {-1, ControlKind::StaticCentred, std::string(program_title) + " - version 1.02", 18, 13,
         105, 20, control | group | static_centre},
        {1, ControlKind::DefPushButton, "OK", 47, 62, 41, 16,
         control | group | tab_stop | default_push_button},
    };
    platform::register_dialog("AboutBox", std::move(dialog));
}

}  // namespace

// The platform knows each template by the name given here, so the names must stay distinct; the
// calls do not depend on each other's order.
void register_dialog_templates() {
    register_open_dialog();
    register_entry_dialog("FontPath", "Font Path:");
    register_entry_dialog("FontSubs", "Font Substitution File Name:");
    register_entry_dialog("GotoBox", "Go to page:");
    register_about_dialog();
}
