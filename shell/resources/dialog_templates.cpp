#include "core/commands.h"
#include "platform/resources.h"
#include "shell/resources/control_styles.h"
#include "shell/resources/foliovue_resources.h"

void register_open_dialog() {
    using namespace resource_style;
    using platform::ControlKind;
    platform::DialogResource dialog{10, 10, 148, 112, dialog_window, {}};
    dialog.controls = {
        {control_prompt, ControlKind::Static, "Open File &Name:", 4, 4, 60, 10, control | group},
        {control_entry, ControlKind::Edit, "", 4, 16, 100, 12,
         control | border | tab_stop | edit_auto_hscroll},
        {control_files_caption, ControlKind::Static, "&Files in", 4, 40, 32, 10, control | group},
        {control_file_list, ControlKind::ListBox, "&Files in", 4, 52, 70, 56,
         control | border | vertical_scroll | tab_stop | list_notify | list_sort},
        {control_directory, ControlKind::Static, "", 40, 40, 100, 10, control | group},
        {1, ControlKind::DefPushButton, "&Open", 87, 60, 50, 14,
         control | tab_stop | default_push_button},
        {2, ControlKind::PushButton, "Cancel", 87, 80, 50, 14, control | tab_stop},
    };
    platform::register_dialog("Open", std::move(dialog));
}
