/*
 * Registers the shared one-field layout as "FontSubs", with its own label.
 */
#include "shell/resources/entry_dialog.h"
#include "shell/resources/foliovue_resources.h"

void register_font_subs_dialog() {
    platform::register_dialog("FontSubs", entry_dialog("Font Substitution File Name:"));
}
