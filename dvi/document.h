// Opening a DVI file: preamble, postamble, fonts, conversion factor and the
// page table; closing it again.
#pragma once

#include "core/state.h"

int16 open_document(const char* path);
void close_document();
int16 find_postamble();
int16 read_postamble();
int16 getpgtab(int32 last_bop);
void skip_font_def();
