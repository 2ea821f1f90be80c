/*
 * Builds a dialog template with one edit field and returns it by value; the caller supplies the
 * label and registers the result under a name of its own, so several dialogs share one layout.
 */
#include "shell/resources/entry_dialog.h"

#include "core/commands.h"
#include "shell/resources/control_styles.h"

platform::DialogResource entry_dialog(const char* label) {
    using namespace resource_style;
    using platform::ControlKind;
    platform::DialogResource dialog{10, 10, 148, 112, dialog_window, {}};
    // Ids 1 and 2 are Windows' IDOK and IDCANCEL.
    dialog.controls = {
        {control_prompt, ControlKind::Static, label, 4, 4, 132, 12, control | group},
        {control_entry, ControlKind::Edit, "", 4, 30, 132, 12,
         control | border | tab_stop | edit_auto_hscroll},
        {1, ControlKind::DefPushButton, "&Ok", 87, 60, 50, 14,
         control | tab_stop | default_push_button},
        {2, ControlKind::PushButton, "Cancel", 87, 80, 50, 14, control | tab_stop},
    };
    return dialog;
}
