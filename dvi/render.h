// Interpreting one page of the open document into the window.
#pragma once

#include "core/state.h"

int16 render_page(int32 bop_offset);

// Told of each character set or put, at the position it is set at and before
// it is drawn; returns whether it is drawn. Null: every character is drawn.
using char_observer = bool (*)(uint32 c);
extern char_observer observe_char;

// The whole client area in the background colour, on window_dc.
void erase_client_area();
// True when the page at `bop_offset` begins with its bop, where render_page
// erases the client area before it draws anything.
bool page_erases_client(int32 bop_offset);
void set_char(uint32 c, bool advance);
void set_rule(int32 a, int32 b, bool advance);
void draw_rule(int32 left, int32 bottom, int32 width, int32 height);
int32 rule_pixels(int32 d);
void move_right(int32 b);
void move_down(int32 a);
int32 drift_correct(int32 p, int32 pos);
int16 select_font(int32 k);
// h and hh forward by a character's widths, hh held near h.
void advance_by_char(int32 tfm_width, int32 pixel_advance);
// Reads the directory of a font deferred while mktexpk made it (see
// finish_deferred_font), keeping the window's title.
int16 finish_font_of_page(HGLOBAL font);
