#include "fonts/font_definition.h"

int16 define_font(int32) { return 1; }
int16 load_font_directory(font_entry*, HGLOBAL) { return -1; }
