/*
 * Registers the "AboutBox" template, a popup without caption that shows the program's name, its
 * title with the version, and an OK button; the texts are fixed at registration.
 */
#include "core/names.h"
#include "platform/resources.h"
#include "shell/resources/control_styles.h"
#include "shell/resources/foliovue_resources.h"

void register_about_dialog() {
    using namespace resource_style;
    using platform::ControlKind;
    platform::DialogResource dialog{20, 37, 143, 88, dialog_window, {}};
    // The labels have id -1, customary for static text that no code addresses; OK has 1, Windows'
    // IDOK.
    dialog.controls = {
        {-1, ControlKind::StaticCentred, program_name, 48, 2, 36, 12,
         control | group | static_centre},
        {-1, ControlKind::StaticCentred, std::string(program_title) + " - version 1.02", 18, 13, 105, 20,
         control | group | static_centre},
        {1, ControlKind::DefPushButton, "OK", 47, 62, 41, 16,
         control | group | tab_stop | default_push_button},
    };
    platform::register_dialog("AboutBox", std::move(dialog));
}
