// EPS figures of figure specials, drawn by Ghostscript at the current
// position (the figure's lower left corner) and kept, so that a repaint draws
// them from memory.
#pragma once

#include <cstddef>
#include <string_view>

// Draws the special when it is a figure special and returns true; returns
// false, drawing nothing, for every other special.
bool draw_figure_special(const char* text, std::size_t length);

// Notes a `header=` special met anywhere in the document (a PostScript
// prologue, such as dvips reads before the first page), which every figure
// gets first. Forgotten with the document's other specials. No figure is
// drawn beyond the document's paper (document_paper).
void note_figure_header_special(std::string_view text);
void forget_figure_headers();

// How long Ghostscript may take for one figure.
extern int figure_time_limit_ms;
