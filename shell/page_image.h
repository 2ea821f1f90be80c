// A whole page drawn by the window's own renderer into a surface of its own,
// for printing and for PDF files: the paper at the resolution in force, with the DVI origin one
// inch in from its top left corner.
#pragma once

#include "core/state.h"
#include "dvi/paper_size.h"
#include "platform/gdi.h"

// Pixels per inch of the page images at the resolution in force.
double page_image_dpi();

// Draws page `index` of the open document on `paper`; false when there is no such page
// or it stopped with an error (already reported). The window's drawing state
// is left as it was. A recorder, when given, is told what is drawn.
bool render_page_image(int16 index, const paper_size& paper, platform::Surface& out,
                       platform::DrawingRecorder* recorder = nullptr);
