// The program's resources as data: the menu and accelerator table "Foliovue",
// the dialog templates and the icon "Dviicon". Each is registered with the
// platform by name before the main window is created.
#pragma once

void register_foliovue_menu();
void register_foliovue_accelerators();
void register_dialog_templates();  // Open, FontPath, FontSubs, GotoBox, AboutBox
void register_dvi_icon();

// All of the above.
void register_foliovue_resources();
