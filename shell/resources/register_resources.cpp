// Every resource of the program registered with the platform at start-up.
#include "shell/resources/foliovue_resources.h"

void register_foliovue_resources() {
    register_foliovue_menu();
    register_foliovue_accelerators();
    register_dialog_templates();
    register_dvi_icon();
}
