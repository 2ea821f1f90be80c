// The record of each font a document uses and of each of its 256 characters,
// kept in movable memory blocks, and the table of 41 magnifications.
#pragma once

#include "core/state.h"

constexpr int font_name_size = 257;  // 256 characters and the zero byte
constexpr int chars_per_font = 256;  // codes 0..255, as 8-bit fonts (T1, TS1) have

struct char_entry {
    uint8 width = 0;             // raster width in pixels, at most 254
    uint8 height = 0;            // raster rows, at most 254
    int16 x_offset = 0;          // PK hoff
    int16 y_offset = 0;          // PK voff
    int32 raster_position = -1;  // file position of the packet's flag byte, -1: none
    int32 tfm_width = 0;         // DVI units
    int16 pixel_advance = 0;     // whole pixels
    HGLOBAL raster = 0;          // decoded rows, 0 while not loaded
    uint8 box_pending = 0;  // 1: an outline glyph whose box is found on first use (glyph_record)
};

struct virtual_font;
struct outline_font;

struct font_entry {
    HGLOBAL next;  // next older font_entry, 0 ends the list
    stream file;   // this font's PK stream while it is held in open_font_files
    int32 font_number;
    uint32 checksum;
    int32 design_size;
    int32 scaled_size;
    int32 space;       // scaled_size / 6
    int32 resolution;  // wanted pixel density, fifths of a dpi (a table entry's)
    double density;    // the exact pixel density in dpi, at which TeX's fonts are asked
    int32 hppp;        // from the PK preamble; 0 until a directory was read
    uint8 area_length;
    uint8 name_length;
    uint8 deferred;  // 1 while mktexpk makes its PK file, or an outline font waits: loaded on first
                     // use
    uint8 local_font;             // 1: defined by a virtual font, not by the DVI file
    uint8 from_tex;               // 1: its PK file is the TeX installation's, at `density`
    virtual_font* virtual_chars;  // the packets of a virtual font, else null
    outline_font* outline;        // drawn from an outline (kept for the run, not owned), else null
    char font_name[font_name_size];
    char font_file_name[file_name_size];
    char_entry chars[chars_per_font];
};

// Lock a font record (nullptr for handle 0); pair every lock with GlobalUnlock.
font_entry* lock_font(HGLOBAL font);

// Sets every char_entry of `font` to its initial values.
void clear_chars(font_entry* font);

constexpr int mag_table_size = 41;
extern const double mag_table[mag_table_size];

// The mag number of entry i: integer part of 1000 x mag_table[i] + 0.5.
int32 mag_number(int i);

// The mag_table entry nearest to value / 1000; its index goes to mag_index.
double find_magnification(int32 value);
