// The resolution pages are drawn at for paper (the printer, PDF files): the
// printer's own, 300 or 600 dpi, where the TeX installation can make the
// fonts for it, and the finest Size otherwise.
#pragma once

#include "core/state.h"
#include "platform/types.h"

// PDF files are drawn at this many dots per inch when fonts can be made for it.
constexpr int pdf_dpi = 600;

// The resolution (a mag number) for a printer of `printer_dpi` dots per inch:
// the nearer of 300 and 600 dpi, 600 only when the TeX installation is a font
// source (our PK tree holds the Sizes' resolutions only); 300 dpi when the
// printer does not tell (0).
int32 paper_resolution(int printer_dpi);

// The document loaded again at `resolution`: through the Size command when a
// Size has it, else without moving the Size's check mark.
void choose_paper_resolution(HWND window, int32 resolution);

// The Size `index` chosen again after a job, when the job drew at another
// resolution.
void return_to_size(HWND window, int16 index);
