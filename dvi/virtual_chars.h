// Drawing a character of a virtual font: its packet of DVI commands runs at
// the character's place over the fonts that the virtual font defines.
#pragma once

#include "core/state.h"

// c of current_font, a virtual font; current_font is the same afterwards.
void set_virtual_char(uint32 c, bool advance);
