// The register's storage, its start values, and the conversions between
// DVI units, inches and pixels.
#include "core/state.h"

#include <cmath>
#include <cstring>

// Defines the globals that the rest of the program shares, gives them their start values, and
// derives view positions from them. The conversion functions hold no state of their own: they read
// the window size, scroll offsets and font_resolution as these stand at the call, so a result kept
// from before a change of Size or window is stale. Scroll offsets in inches become pixel origins
// or thumb positions, and a dropped thumb goes back to inches through the same scale. Conversions
// from real to integer pass through trunc_to_int32, so none meets an undefined cast.
const int16 resolution_table[resolution_count] = {201, 221, 242, 265, 291, 318, 349, 382, 419,
                                                  459, 502, 550, 603, 660, 723, 792, 868, 1500};
const char* const resolution_names[resolution_count] = {
    "40dpi", "44dpi",  "48dpi",  "53dpi",  "58dpi",  "64dpi",  "70dpi",  "76dpi",  "84dpi",
    "92dpi", "100dpi", "110dpi", "121dpi", "132dpi", "145dpi", "158dpi", "174dpi", "300dpi"};

int16 screen_dpi;
int16 client_width;
int16 client_height;
int16 page_width_px;
int16 page_height_px;
double y_fit;
int32 origin_x;
int32 origin_y;

double x_scroll;
double y_scroll;
double x_margin;
double y_margin;
int16 saved_resolution_index;
double saved_x_margin;
double saved_y_margin;
int16 saved_params_count;

int16 resolution_index;
int32 font_resolution;
double conv;

const char* command_line;
char command_line_name[file_name_size];
char dvi_path[file_name_size];
int16 have_dvi_name;
int16 name_from_command_line;
int16 document_open;
int16 loading_fonts;
int16 abort_loading;
stream dvi_file;
int32 dvi_num, dvi_den, dvi_mag;
int16 page_count;
int32 page_table[max_pages];
int16 current_page;
int16 goto_page;
int16 start_size_index;
int16 start_page;

int32 h, v;
int32 hh, vv;
int32 glyph_x, glyph_y;

HGLOBAL font_list;
HGLOBAL current_font;
HGLOBAL raster_font;
stream pk_file;
open_font_slot open_font_files[3];
int16 open_font_file_count;
stream subst_file;
uint8 subst_enabled;
char subst_file_name[file_name_size];
char font_path[file_name_size];
int16 mag_index;
int16 out_of_space_warned;
uint32 row_buffer[row_buffer_words];
uint32 bit_masks[32];
uint32 low_bit_masks[33];

uint8 warnings_suppressed;
int16 debug_font_success;
int16 debug_font_fail;

HINSTANCE instance;
HWND main_window;
HACCEL accelerators;
HDC window_dc;
HDC memory_dc;
HBITMAP glyph_bitmap;
HBRUSH background_brush;
HPEN background_pen;
HBRUSH text_brush;
HPEN text_pen;
int16 paint_state;
uint32 paint_request_time;
int16 paint_delay;
int16 last_nc_button;
bool paint_in_progress;
bool repaint_owed;

char message_text[message_text_size];
char open_directory[file_name_size];
char file_pattern[file_pattern_size];
char default_extension[default_extension_size];
char dialog_path[dialog_path_size];

namespace {
// The constructor runs during static initialization, so the start values are in place before main
// begins. The order relative to static objects in other source files is not fixed, so their
// constructors must not rely on these values.
struct initial_state {
    initial_state() { reset_viewer_state(); }
} initial_state_at_start;
}  // namespace

// Only overwrites the variables: streams are not closed and handles are not released, so whatever
// is still open has to be closed first or it is lost.
void reset_viewer_state() {
    screen_dpi = 100;
    client_width = client_height = 0;
    page_width_px = page_height_px = 1;
    y_fit = 0.0;
    origin_x = origin_y = 0;

    x_scroll = y_scroll = x_margin = y_margin = 0.0;
    saved_resolution_index = 0;
    saved_x_margin = saved_y_margin = 0.0;
    saved_params_count = 0;

    resolution_index = default_resolution_index;
    font_resolution = resolution_table[default_resolution_index];
    conv = 0.0;

    // Points at a literal rather than null, so it can be read as a string straight after a reset.
    command_line = "";
    command_line_name[0] = '\0';
    dvi_path[0] = '\0';
    have_dvi_name = name_from_command_line = document_open = 0;
    loading_fonts = abort_loading = 0;
    dvi_file = nullptr;
    dvi_num = dvi_den = dvi_mag = 0;
    page_count = 0;
    std::memset(page_table, 0, sizeof page_table);
    current_page = goto_page = 0;
    start_size_index = start_page = -1;

    h = v = 0;
    hh = vv = glyph_x = glyph_y = 0;

    font_list = current_font = raster_font = 0;
    pk_file = nullptr;
    for (auto& slot : open_font_files) slot = open_font_slot{};
    open_font_file_count = 0;
    subst_file = nullptr;
    subst_enabled = 1;
    subst_file_name[0] = '\0';
    font_path[0] = '\0';
    mag_index = 0;
    out_of_space_warned = 0;

    warnings_suppressed = 1;
    debug_font_success = debug_font_fail = 0;

    instance = 0;
    main_window = 0;
    accelerators = 0;
    window_dc = memory_dc = 0;
    glyph_bitmap = 0;
    background_brush = text_brush = 0;
    background_pen = text_pen = 0;
    paint_state = 0;
    paint_request_time = 0;
    paint_delay = 0;
    last_nc_button = 0;
    paint_in_progress = repaint_owed = false;

    message_text[0] = '\0';
    open_directory[0] = '\0';
    // Both copies fit with their terminating zero: 6 of 14 bytes here, 5 of 6 for the extension.
    std::strcpy(file_pattern, "*.dvi");
    std::strcpy(default_extension, ".dvi");
    dialog_path[0] = '\0';
}

// With num and den cancelled, what remains is font_resolution / 5 times the magnification ratio:
// 502 at a ratio of 1 gives 100.4.
double pixels_per_inch() {
    if (dvi_num == 0 || dvi_den == 0) return 0;
    return conv * dvi_units_per_inch_at_unit_ratio * static_cast<double>(dvi_den) /
           static_cast<double>(static_cast<uint32>(dvi_num));
}

// The range is tested before the cast because converting an out-of-range double to an integer is
// undefined in C++.
int32 trunc_to_int32(double r) {
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32>(r);  // truncates toward zero
}

int16 low16(int32 value) {
    return static_cast<int16>(static_cast<uint16>(static_cast<uint32>(value) & 0xFFFFu));
}

// Saturates at 32 bits first and then drops the high half, so a huge value does not stay huge:
// 1e10 becomes INT32_MAX, whose low 16 bits read as -1.
int16 trunc_to_int16(double r) {
    return low16(trunc_to_int32(r));
}

// Rounds to nearest only for values from zero up: 2.5 gives 3, but -0.7 becomes -0.2 and then 0.
int16 rounded(double r) {
    return trunc_to_int16(r + rounding_addend);
}

double compute_y_fit() {
    return 11.0 - static_cast<double>(client_height) / screen_dpi;
}

int32 compute_origin_x() {
    return trunc_to_int32((x_scroll + x_margin) * screen_dpi);
}

// Uses the stored y_fit, not compute_y_fit(), so y_fit must be brought up to date after
// client_height changes.
int32 compute_origin_y() {
    return trunc_to_int32((y_scroll + y_margin + y_fit) * screen_dpi);
}

namespace {
// Takes the full 32-bit value so that clamping happens before narrowing; a far-off position ends
// at a limit instead of wrapping.
int16 clamp16(int32 p, int16 low, int16 high) {
    return p < low ? low : (p > high ? high : static_cast<int16>(p));
}

// Screen pixels the view travels per thumb position: 1 as long as the page
// frame at the chosen Size is no longer than the thumb's travel plus the
// window, more for larger pages, so that the thumb at its limit brings the
// frame's far edge to the window's edge.
double thumb_scale(int frame_inches, int16 client_extent, int16 thumb_limit) {
    // At 1500 this is 300 dpi, so 11 inches in a 600-pixel window leave 3300 - 600 = 2700 pixels
    // of travel, and a limit of 1100 gives a scale of about 2.45. At 502 the travel is 500 and the
    // scale stays 1. The result is never below 1, so callers can divide by it.
    const int32 size_dpi = trunc_to_int32(font_resolution / 5.0 + rounding_addend);
    const double travel = static_cast<double>(frame_inches) * size_dpi - client_extent;
    return travel > thumb_limit ? travel / thumb_limit : 1.0;
}
}  // namespace

double vertical_thumb_scale() {
    return thumb_scale(page_height_inches, client_height, vertical_thumb_max);
}

double horizontal_thumb_scale() {
    return thumb_scale(page_width_inches, client_width, horizontal_thumb_max);
}

// The sign flips because scrolling down the page makes y_scroll negative: -2 inches at 100 dpi and
// scale 1 is position 200.
int16 vertical_thumb() {
    return clamp16(trunc_to_int32(-y_scroll * screen_dpi / vertical_thumb_scale()),
                   vertical_thumb_min, vertical_thumb_max);
}

int16 horizontal_thumb() {
    return clamp16(trunc_to_int32(-x_scroll * screen_dpi / horizontal_thumb_scale()),
                   horizontal_thumb_min, horizontal_thumb_max);
}

// Inverse of vertical_thumb() while Size and window height are unchanged, apart from the fraction
// lost there to truncation. The position is not clamped here.
double scroll_of_vertical_thumb(int16 position) {
    return -static_cast<double>(position) * vertical_thumb_scale() / screen_dpi;
}

double scroll_of_horizontal_thumb(int16 position) {
    return -static_cast<double>(position) * horizontal_thumb_scale() / screen_dpi;
}

int16 size_index_nearest(double dpi) {
    const double wanted = dpi * 5.0;  // resolution values are fifths of a dpi
    int16 best = default_resolution_index;
    double best_distance = -1.0;
    for (int16 i = 0; i < resolution_count; ++i) {
        const double distance = std::fabs(resolution_table[i] - wanted);
        // A negative best_distance means nothing has been compared yet. The strict comparison
        // keeps the earlier, lower entry on a tie, as the table ascends. For 130 dpi, 650 lies 47
        // from 603 and 10 from 660, so index 13 wins.
        if (best_distance < 0.0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

// The match is exact: 502 is a Size, 500 is not.
bool drawing_at_a_size() {
    for (const int16 r : resolution_table)
        if (font_resolution == r) return true;
    return false;
}
