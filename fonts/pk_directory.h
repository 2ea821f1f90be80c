// Reading a PK file's preamble and the header of every character packet into
// the char_entry records of current_font.
#pragma once

#include "core/state.h"

// 0 when read up to the post command, -1 after a message.
int16 read_pk_directory();
// Skips PK specials and no_ops; 0 with the next flag byte or post pushed back, 1 after an error.
int16 skpkspec();
