// Reading a PK file's preamble and the header of every character packet into
// the char_entry records of current_font.
#pragma once

#include "core/state.h"

// 0 when read up to the post command, -1 after a message.
int16 read_pk_directory();
// Skips PK specials and no_ops; 0 with the next flag byte or post pushed back, 1 after an error.
int16 skpkspec();

struct font_entry;

// Warns when a font file's checksum differs from the DVI file's; 0 on either
// side means "do not check".
void check_checksum(const font_entry* font, uint32 file_checksum, const char* file_name);
