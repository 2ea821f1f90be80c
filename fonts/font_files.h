// Finding and opening a font's PK file: resolution directories, the nearest
// neighbour search, the font substitution file, and the cache of two open files.
#pragma once

#include "core/state.h"

constexpr int max_open_font_files = 2;

// Makes the PK file of current_font the current pk_file (or none), sets
// raster_font = current_font and the font's `file`.
void open_font_file(const char* name, bool reopen);

// Directory number for a mag number: q = (v + 3) / 5, integer part, less 1 when whole.
int32 directory_number(int32 mag);

// prefix, directory number, "/", name, ".pk" into out (size bytes with the zero).
// Returns false, leaving out empty, when the path does not fit.
bool pk_file_name(char* out, int out_size, const char* prefix, const char* name, int16 mag);

struct font_entry;

// Whether our tree holds the font's file at mag_index (at a printer's
// resolution: at its own when the table has no entry for it), its own or its
// substitute (looked at without opening or reporting anything).
bool tree_has_wanted_file(const font_entry* font);

// Called while a definition waits for mktexpk (the title shows the progress).
extern void (*while_fonts_are_made)();
