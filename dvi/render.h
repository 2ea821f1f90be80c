// Interpreting one page of the open document into the window.
#pragma once

#include "core/state.h"

// Interprets page `index` of page_table from dvi_file onto window_dc, erasing
// the client area at its bop, up to its eop (or post, or the next bop).
// Returns 0, or 1 after a box; h, v, hh, vv and current_font are left where
// the page ended.
int16 render_page(int16 index);

// Told of each character set or put, at the position it is set at and before
// it is drawn; returns whether it is drawn. Null: every character is drawn.
using char_observer = bool (*)(uint32 c);
extern char_observer observe_char;

// The whole client area in the background colour, on window_dc.
void erase_client_area();
// True when the page at `bop_offset` begins with its bop, where render_page
// erases the client area before it draws anything.
bool page_erases_client(int32 bop_offset);
// Draws character c of current_font at (hh, vv) and, when `advance`, moves h
// and hh by its widths; a code the font does not describe draws nothing.
void set_char(uint32 c, bool advance);
// Draws a rule a high and b wide (nothing unless both are positive) from
// (hh, vv) and, when `advance`, moves h by b and hh by its width in pixels.
void set_rule(int32 a, int32 b, bool advance);
// A coordinate beyond the client area, moved to just outside it: the 16-bit
// drawing calls then draw the same pixels inside it and never wrap.
int16 clip_to_client(int64_t p, int16 extent);
// Fills the rule's pixels in the ink colour, cut off at the client area's edges.
void draw_rule(int32 left, int32 bottom, int32 width, int32 height);
// The DVI length d in pixels, rounded up.
int32 rule_pixels(int32 d);
// h forward by b; hh follows in pixels, held near h (set from h outright
// when b is a word space or more, or no font is selected).
void move_right(int32 b);
// v down by a; vv follows in pixels, held near v (set from v outright when
// a is five word spaces or more, or no font is selected).
void move_down(int32 a);
// The pixel position p, moved to within two pixels of pos in pixels.
int32 drift_correct(int32 p, int32 pos);
// The pixel position p, moved to within two pixels of the pixel position k.
int32 held_near(int32 p, int32 k);
// The length d in pixels of `scale` pixels per DVI unit, rounded up.
int32 rule_pixels_at(int32 d, double scale);
// Makes the page's font number k current_font (waiting for it first when its
// file is still being made). Returns 0, or 1 after a box.
int16 select_font(int32 k);
// h and hh forward by a character's widths, hh held near h.
void advance_by_char(int32 tfm_width, int32 pixel_advance);
// Reads the directory of a font deferred while mktexpk made it (see
// finish_deferred_font), keeping the window's title.
int16 finish_font_of_page(HGLOBAL font);
