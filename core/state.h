// The viewer's whole run-time state: one set of globals, read and written
// directly by every part of the program. Units: inches (double) for scroll
// offsets and margins; screen pixels (100 per inch) for view geometry, int16
// for the window's size and int32 for positions on the page; DVI units
// (int32); resolution values in fifths of a dot per inch (502 = 100.4 dpi);
// milliseconds for the paint debounce.
#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/types.h"

using int16 = std::int16_t;
using int32 = std::int32_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;

// A buffered input stream (DVI, PK and substitution files).
using stream = std::FILE*;

// ---- Constants ---------------------------------------------------------------

constexpr double line_step = 0.071428;  // fraction of the client extent per small step
constexpr double page_step = 0.92857;   // fraction of the client extent per large step
constexpr double reference_resolution = 502.0;
constexpr double fifths_per_dpi = 5.0;  // resolution values per dot per inch
constexpr double rounding_addend = 0.5;
constexpr int16 vertical_scroll_min = -200, vertical_scroll_max = 1200;
constexpr int16 horizontal_scroll_min = -200, horizontal_scroll_max = 950;
constexpr int16 vertical_thumb_min = -100, vertical_thumb_max = 1100;
constexpr int16 horizontal_thumb_min = -100, horizontal_thumb_max = 850;
constexpr int page_height_inches = 11;  // the page frame: page_height_px = 11 x screen_dpi
constexpr int page_width_inches = 8;    // page_width_px = 8 x screen_dpi
constexpr int resolution_count = 18;
constexpr int16 default_resolution_index = 10;
constexpr int max_pages = 999;  // entries of page_table

// Size menu: item i shows `resolution_names[i]` and stands for `resolution_table[i]`.
extern const int16 resolution_table[resolution_count];
extern const char* const resolution_names[resolution_count];

// ---- View geometry -------------------------------------------------------------

extern int16 screen_dpi;  // 100, never changed
extern int16 client_width;
extern int16 client_height;
extern int16 page_width_px;   // 8 x screen_dpi after the first WM_SIZE, 1 before
extern int16 page_height_px;  // 11 x screen_dpi after the first WM_SIZE, 1 before
extern double y_fit;          // 11.0 - client_height / screen_dpi
// Pixel positions on the page are 32-bit, so that a point far outside the
// window never wraps back into it.
extern int32 origin_x;  // hh of the DVI origin
extern int32 origin_y;  // vv of the DVI origin

// ---- Scroll offsets, margins, saved parameters ----------------------------------

extern double x_scroll;  // inches; larger moves the page right
extern double y_scroll;  // inches; larger moves the page down
extern double x_margin;
extern double y_margin;
extern int16 saved_resolution_index;
extern double saved_x_margin;
extern double saved_y_margin;
extern int16 saved_params_count;  // 3: the first WM_SIZE applies them; -1 once applied

// ---- Resolution and scale ------------------------------------------------------

extern int16 resolution_index;  // 0..17, the checked Size item
extern int32 font_resolution;   // resolution_table[resolution_index]; read as unsigned
extern double conv;             // screen pixels per DVI unit of the open document

// TeX puts the DVI origin one inch from the paper's left and top edges.
constexpr double tex_origin_inches = 1.0;
constexpr double big_points_per_inch = 72.0;
// dvi_num / dvi_den is in tenths of a micrometre: this many units to the inch
// at a ratio of one.
constexpr double dvi_units_per_inch_at_unit_ratio = 254000.0;
// Screen pixels per inch of the open document's DVI units: conv with num and
// den taken out as conv took them in (num unsigned, den as read), so that a
// den of 2^31 or more cancels out too; 0 when either is 0.
double pixels_per_inch();

// ---- Document and navigation -----------------------------------------------------

// File names hold as much as the system allows (PATH_MAX, the zero included).
constexpr int file_name_size = PATH_MAX;

extern const char* command_line;
extern char command_line_name[file_name_size];
extern char dvi_path[file_name_size];
extern int16 have_dvi_name;
extern int16 name_from_command_line;
extern int16 document_open;
extern int16 loading_fonts;
extern int16 abort_loading;
extern stream dvi_file;
extern int32 dvi_num, dvi_den, dvi_mag;
extern int16 page_count;
extern int32 page_table[max_pages];
extern int16 current_page;
extern int16 goto_page;
// Where the file named on the command line opens when the program that runs
// the viewer asks before start-up (the window program never does): a Size
// index in place of the profile's, and a page (counted from 0) in place of the
// first. -1: not asked. Each is taken by the first such open.
extern int16 start_size_index;
extern int16 start_page;

// ---- Positions while a page is interpreted ----------------------------------------

extern int32 h, v;
extern int32 hh, vv;
extern int32 glyph_x, glyph_y;

// ---- Fonts (records in fonts/font_records.h) --------------------------------------

struct open_font_slot {
    stream file = nullptr;
    int16 use_count = 0;
};

extern HGLOBAL font_list;     // newest font_entry
extern HGLOBAL current_font;  // font being drawn or defined
extern HGLOBAL raster_font;   // font whose PK file is pk_file
extern stream pk_file;
extern open_font_slot open_font_files[3];  // positions 1 and 2 are used
extern int16 open_font_file_count;
extern stream subst_file;
extern uint8 subst_enabled;
extern char subst_file_name[file_name_size];
extern char font_path[file_name_size];
extern int16 mag_index;
extern int16 out_of_space_warned;

// Glyph decoding (fonts/glyphs.cpp): the raster row being assembled, room for
// the widest row of 254 pixels, and the single-bit and low-bit masks that
// init_bit_masks fills at start-up (bit_masks[k] = 2^k, low_bit_masks[k] =
// 2^k - 1).
constexpr int row_buffer_words = 8;
extern uint32 row_buffer[row_buffer_words];
extern uint32 bit_masks[32];
extern uint32 low_bit_masks[33];

// ---- Options ----------------------------------------------------------------------

extern uint8 warnings_suppressed;  // starts at 1: warnings are off
extern int16 debug_font_success;
extern int16 debug_font_fail;

// ---- Window, drawing objects, painting ---------------------------------------------

extern HINSTANCE instance;
extern HWND main_window;
extern HACCEL accelerators;
extern HDC window_dc;
extern HDC memory_dc;
extern HBITMAP glyph_bitmap;
extern HBRUSH background_brush;
extern HPEN background_pen;
extern HBRUSH text_brush;
extern HPEN text_pen;
extern int16 paint_state;          // 0 idle, 1 a request held back, 2 paint at the next request
extern uint32 paint_request_time;  // message time of the request that entered state 1
extern int16 paint_delay;          // double-click time + 20 ms
extern int16 last_nc_button;       // WM_NCLBUTTONDOWN or WM_NCLBUTTONDBLCLK
// A box raised while a page is drawn runs a modal loop that delivers WM_PAINT
// again: such a paint only validates and leaves a repaint owed.
extern bool paint_in_progress;
extern bool repaint_owed;

// ---- Text buffers -----------------------------------------------------------------

constexpr int message_text_size = 512;
extern char message_text[message_text_size];

// The Open dialog's state, kept from one opening to the next.
constexpr int file_pattern_size = 14;
constexpr int default_extension_size = 6;
constexpr int dialog_path_size = file_name_size + file_pattern_size;
extern char open_directory[file_name_size];             // put in front of the pattern
extern char file_pattern[file_pattern_size];            // starts as "*.dvi"
extern char default_extension[default_extension_size];  // starts as ".dvi"
extern char dialog_path[dialog_path_size];              // scratch for the directory list

// ---- Conversions and view formulas -------------------------------------------------

// DVI arithmetic wraps in 32 bits, as the file's numbers do.
inline int32 add32(int32 a, int32 b) {
    return static_cast<int32>(static_cast<uint32>(a) + static_cast<uint32>(b));
}
inline int32 sub32(int32 a, int32 b) {
    return static_cast<int32>(static_cast<uint32>(a) - static_cast<uint32>(b));
}

// Truncate toward zero into 32 bits, saturating (NaN gives 0), so that a real
// from a hostile file always has a defined integer.
int32 trunc_to_int32(double r);
// The value a 16-bit variable keeps: the low 16 bits of the truncated integer.
int16 low16(int32 value);
int16 trunc_to_int16(double r);
// Add 0.5 and truncate toward zero, keeping the low 16 bits (-1.7 gives -1).
int16 rounded(double r);

double compute_y_fit();    // 11.0 - client_height / screen_dpi
int32 compute_origin_x();  // trunc((x_scroll + x_margin) x screen_dpi)
int32 compute_origin_y();  // trunc((y_scroll + y_margin + y_fit) x screen_dpi)
// Thumb positions are hundredths of an inch of travel at screen_dpi, times a
// scale that grows at Sizes whose page is larger than the travel and the
// window: so the thumbs reach the whole page at every Size.
double vertical_thumb_scale();
double horizontal_thumb_scale();
int16 vertical_thumb();    // trunc(-y_scroll x screen_dpi / scale), clamped to -100..1100
int16 horizontal_thumb();  // trunc(-x_scroll x screen_dpi / scale), clamped to -100..850
// The scroll offset that a thumb dropped at `position` stands for.
double scroll_of_vertical_thumb(int16 position);
double scroll_of_horizontal_thumb(int16 position);

// The Size item whose resolution lies nearest to `dpi` dots per inch (the
// lower one of two equally near).
int16 size_index_nearest(double dpi);
// Whether font_resolution is the resolution of a Size (not a printer's own,
// which printing and PDF files draw at).
bool drawing_at_a_size();

// Put every variable back to its initial value (a fresh program start).
void reset_viewer_state();
