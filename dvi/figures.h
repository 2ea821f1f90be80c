// EPS figures of figure specials, drawn by Ghostscript at the current
// position (the figure's lower left corner) and kept, so that a repaint draws
// them from memory.
#pragma once

#include <cstddef>

// Draws the special when it is a figure special and returns true; returns
// false, drawing nothing, for every other special.
bool draw_figure_command(const char* text, std::size_t length);

// Notes the document's specials that its figures need, met anywhere in it:
// `header=` (a PostScript prologue, such as dvips reads before the first
// page), which every figure gets first, and the first `papersize=`, the
// paper beyond which no figure is drawn (letter without one). Forgotten with
// the document's other specials.
void note_figure_document_special(const char* text, std::size_t length);
void forget_figure_document_specials();

// How long Ghostscript may take for one figure.
extern int figure_time_limit_ms;
