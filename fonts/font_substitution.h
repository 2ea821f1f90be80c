// The font substitution file: rules that send a font and magnification the
// search cannot find to another font file.
#pragma once

#include "core/state.h"

// Looks name and mag up in the substitution file. target has target_size bytes.
bool fontsub(char* target, int target_size, int16* target_mag, const char* name, int16 mag);

// fontsub without the report of bad lines, for looking ahead before the search.
bool fontsub_quietly(char* target, int target_size, int16* target_mag, const char* name, int16 mag);
