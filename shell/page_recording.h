// A whole page drawn as for printing, told to a recorder as it is drawn:
// what each glyph stands for (the page's text, as Find and Copy read it) and
// where the page's links lie and lead.
#pragma once

#include <vector>

#include "core/state.h"
#include "dvi/paper_size.h"
#include "platform/gdi.h"

// Draws page `index` into `out` as render_page_image does. `file_pages`
// are the pages (counted from 0) of the file the recorder makes, in its
// order: links to other pages lead there; links to pages not in it are left
// out.
bool record_page_image(int16 index, const paper_size& paper, platform::Surface& out,
                       platform::DrawingRecorder& recorder, const std::vector<int>& file_pages);

// The document's outline (hyperref's bookmarks), told to the recorder once
// the pages of `file_pages` are drawn: entries leading to pages left out are
// left out, their children kept under the entry above them.
void record_outline(platform::DrawingRecorder& recorder, const std::vector<int>& file_pages);
