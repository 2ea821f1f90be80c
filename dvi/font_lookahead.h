// Before a document's fonts are defined: the fonts that the TeX installation
// must make at this Size are handed to mktexpk, those of the page about to be
// shown first, and loading waits for those.
#pragma once

#include <vector>

#include "core/state.h"

// dvi_file stands at the first fnt_def of the postamble and is put back there.
// 1 when File Close aborted the making (the load stops), else 0.
int16 make_wanted_fonts(void (*pump_messages)());

struct font_entry;
// One font (its area, name and sizes filled in) handed to mktexpk the same
// way, when the TeX installation is in use and neither our tree nor it has
// the font at the wanted resolution; font_entry's resolution is set.
void make_font_if_missing(font_entry& font);

// True while loading waits for mktexpk (the window's close button then aborts).
extern bool waiting_for_fonts;
// Set with abort_loading by the close button: once the load has stopped, the
// window is closed (WM_SYSCOMMAND SC_CLOSE is posted again).
extern bool close_after_abort;

// The font numbers that the page at bop_offset selects (fnt_num, fnt1..4).
std::vector<int32> page_font_numbers(int32 bop_offset);

// The title while fonts are made; the document's title is set after loading.
void show_font_making_progress();
