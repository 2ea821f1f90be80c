// EPS figures of figure specials, drawn by Ghostscript at the current
// position (the figure's lower left corner) and kept, so that a repaint draws
// them from memory.
#pragma once

#include <cstddef>

// Draws the special when it is a figure special and returns true; returns
// false, drawing nothing, for every other special.
bool draw_figure_special(const char* text, std::size_t length);

// How long Ghostscript may take for one figure.
extern int figure_time_limit_ms;
