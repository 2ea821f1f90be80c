#include "fonts/font_records.h"

#include "platform/kernel.h"

font_entry* lock_font(HGLOBAL font) {
    if (font == 0) return nullptr;
    return static_cast<font_entry*>(GlobalLock(font));
}

void clear_chars(font_entry* font) {
    for (char_entry& c : font->chars) c = char_entry{};
}

const double mag_table[mag_table_size] = {0};

int32 mag_number(int i) { return trunc_to_int32(1000.0 * mag_table[i] + rounding_addend); }

double find_magnification(int32) {
    mag_index = 0;
    return mag_table[0];
}
