#include "shell/resources/foliovue_resources.h"

void register_foliovue_resources() {
    register_foliovue_menu();
    register_foliovue_accelerators();
    register_open_dialog();
    register_font_path_dialog();
    register_font_subs_dialog();
    register_goto_dialog();
    register_about_dialog();
    register_dvi_icon();
}
