// Turning a font definition of the DVI postamble into a complete font record.
#pragma once

#include "core/state.h"

struct font_entry;

// Reads the rest of a fnt_def from dvi_file. 0 when defined (also without a
// PK file), 1 when loading must stop (a message has been shown).
int16 define_font(int32 font_number);
int16 load_font_directory(font_entry* font, HGLOBAL handle);

// A font_entry from the values of a definition, linked into font_list as
// current_font and loaded; local marks a font that a virtual font defines.
int16 define_font_record(int32 font_number, uint32 checksum, int32 s, int32 d, uint8 a, uint8 l,
                         const char* name, bool local);

// The resolution (fifths of a dpi) at which a font of this size is wanted:
// its size ratio taken to a magnification table entry, as our tree names
// directories.
int32 wanted_resolution(int32 scaled_size, int32 design_size);
// The dots per inch at which a font of this size is drawn, as dvips and
// dvipng compute it: the Size's (or printer's) density times s / d, not taken
// to a table entry, times the document's magnification as the page has it.
double exact_density(int32 scaled_size, int32 design_size);
// The record's resolution and density for the current Size and document.
void set_wanted_density(font_entry* font);

// Reads the directory of a font deferred while its PK file was being made,
// waiting for mktexpk first; 0, or 1 after a message. Nothing for other fonts.
int16 finish_deferred_font(HGLOBAL font);
