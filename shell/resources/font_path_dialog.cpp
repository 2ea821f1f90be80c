/*
 * Registers the shared one-field layout as "FontPath", with its own label.
 */
#include "shell/resources/entry_dialog.h"
#include "shell/resources/foliovue_resources.h"

void register_font_path_dialog() {
    platform::register_dialog("FontPath", entry_dialog("Font Path:"));
}
