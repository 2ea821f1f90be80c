// The text of a page: each character the page sets, with its Unicode text
// from its font's encoding, put together into words and lines from the DVI
// positions, in the order the page sets them (the reading order TeX wrote).
#pragma once

#include <string>
#include <vector>

#include "core/state.h"
#include "fonts/encoding_files.h"
#include "fonts/encodings.h"

// One character as the page sets it.
struct page_glyph {
    uint32 code = 0;
    font_encoding encoding = font_encoding::unknown;
    const glyph_texts* named = nullptr;  // from an encoding file, for other fonts
    int32 font_size = 0;                 // scaled size of its font, DVI units
    int32 h = 0, v = 0;                  // reference point, DVI units
    int32 width = 0;                     // TFM width, DVI units; 0 where the font has no record
    int32 left = 0;                      // window column of the reference point (hh)
    int32 baseline = 0;                  // window row of the reference point
    int16 pixel_width = 0;
    int16 ascent = 0;   // rows of the font's height above the baseline
    int16 descent = 0;  // and of its depth below it
};

// A piece of the page's text: the text of glyphs first_glyph..last_glyph (one
// glyph, or an accent and its letter), or a word gap or line end between them
// (first_glyph = last_glyph = -1).
struct text_unit {
    std::string text;  // UTF-8
    int first_glyph = -1;
    int last_glyph = -1;
};

struct page_text {
    std::vector<page_glyph> glyphs;
    std::vector<text_unit> units;
};

// Puts the glyphs of a page together into its text.
page_text assemble_page_text(std::vector<page_glyph> glyphs);

// The page's text, each line ended by a line feed.
std::string text_string(const page_text& text);

// The text of units first..last, gaps and line ends between them included.
std::string text_between(const page_text& text, std::size_t first, std::size_t last);

// Reads page `index` of the open document for its text, drawing nothing, at
// the current view (Size and scroll position give the glyphs' pixels). The
// drawing state of the window is left as it was. False when the page stopped
// with an error (already reported); what came before it is kept.
bool read_page_text(int16 index, page_text& out);
