// Fonts that the TeX installation has only as outlines (Type 1, OpenType
// CFF), drawn through FreeType at their exact pixel size: each glyph is
// rasterized into the same records a PK glyph fills (raster layout, reference
// point, sizes), one bit per pixel for the page and in grey for smooth text,
// with the TFM's widths. Fonts with METAFONT source keep their PK files.
#pragma once

#include "core/state.h"

struct char_entry;
struct font_entry;
struct font_map_entry;
struct shrunk_glyph;
struct outline_font;  // one font at one pixel size, kept for the run

// Whether the installation draws font `name` from an outline: its map entry
// names an outline file that kpathsea finds, and no METAFONT source exists.
bool has_tex_outline(const char* name);

// Makes `font` (its resolution set, its characters cleared) an outline font:
// the file, encoding, slant and extension of its map entry, scaled to the
// font's size at the open document's conversion, every character's box and
// the TFM's widths in its records. False, with the record left for the PK
// search, when the font has no usable outline or TFM file.
bool load_outline_font(font_entry* font);

// The part of load_outline_font after the search: `font` drawn from the
// outline file at path as `entry` says (its TFM widths are the caller's).
bool load_outline_file(font_entry* font, const font_map_entry& entry, const char* path);

// Frees every outline font and forgets the answers of has_tex_outline; no
// record may still point at one (tests and fuzzers, between documents).
void forget_outline_fonts();

// Character c's record, its box found first when it is an outline glyph
// not yet used: a page costs only the glyphs it shows. Every reader of a
// glyph's box or raster takes the record through this.
char_entry& glyph_record(font_entry* font, uint8 c);

// Rasterizes character c of an outline font into its raster block, which
// load_glyph has allocated with the record's width and height.
void render_outline_glyph(const font_entry* font, uint8 c);

// Character c in grey, from the outline (no shrinking), in the record's box;
// made on first use and kept with the font.
const shrunk_glyph* outline_grey_glyph(const font_entry* font, uint8 c);
