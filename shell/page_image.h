// A whole page drawn by the window's own renderer into a surface of its own,
// for printing and for PDF files: the paper at the resolution of the Size in
// force, with the DVI origin one inch in from its top left corner.
#pragma once

#include "core/state.h"
#include "platform/gdi.h"

constexpr double paper_width_inches = 8.5;
constexpr double paper_height_inches = 11.0;

// Pixels per inch of the page images at the Size in force.
double page_image_dpi();

// Draws page `index` of the open document; false when there is no such page
// or it stopped with an error (already reported). The window's drawing state
// is left as it was.
bool render_page_image(int16 index, platform::Surface& out);
