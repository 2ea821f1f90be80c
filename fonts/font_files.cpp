#include "fonts/font_files.h"

void open_font_file(const char*, bool) {}
int32 directory_number(int32) { return 0; }
bool pk_file_name(char* out, int out_size, const char*, const char*, int16) {
    if (out_size > 0) out[0] = '\0';
    return false;
}
bool fontsub(char*, int, int16*, const char*, int16) { return false; }
