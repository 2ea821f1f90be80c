// EPS figures of figure specials, drawn by Ghostscript at the current
// position (the figure's lower left corner) and kept, so that a repaint draws
// them from memory.
#pragma once

#include <cstddef>

// Draws the special when it is a figure special and returns true; returns
// false, drawing nothing, for every other special.
bool draw_figure_command(const char* text, std::size_t length);

// Notes a `header=` special (a PostScript prologue, such as dvips reads
// before the first page) met anywhere in the document: every figure gets the
// document's headers first. Forgotten with the document's other specials.
void note_header_special(const char* text, std::size_t length);
void forget_header_specials();

// How long Ghostscript may take for one figure.
extern int figure_time_limit_ms;
