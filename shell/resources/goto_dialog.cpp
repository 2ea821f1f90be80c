/*
 * Registers the shared one-field layout as "GotoBox", with its own label.
 */
#include "shell/resources/entry_dialog.h"
#include "shell/resources/foliovue_resources.h"

void register_goto_dialog() {
    platform::register_dialog("GotoBox", entry_dialog("Go to page:"));
}
