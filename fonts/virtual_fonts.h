// Virtual fonts: each character a packet of DVI commands over fonts that the
// VF file defines itself (the PostScript fonts of most font packages are set
// this way). Read and checked here; the packets run in dvi/virtual_chars.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"
#include "fonts/font_records.h"

struct font_entry;

constexpr int vf_char_count = chars_per_font;  // codes beyond are passed over
constexpr std::size_t vf_size_limit = 1 << 22;
// A virtual font over virtual fonts over ... is refused past this depth.
constexpr int max_virtual_nesting = 4;

struct vf_packet {
    bool present = false;
    uint32_t start = 0;  // offset of its DVI commands in the file's bytes
    uint32_t length = 0;
    int32 tfm_width = 0;  // fix_word, relative to the design size
};

struct vf_font_def {
    int32 number = 0;
    uint32_t checksum = 0;
    int32 scaled = 0;  // fix_word, relative to the virtual font's size
    int32 design = 0;  // fix_word points (2^-20 pt)
    uint8 area_length = 0;
    std::string name;  // area and name
};

struct vf_local_font {
    int32 number;
    HGLOBAL font;
};

// What a VF file holds, and the fonts defined for it.
struct virtual_font {
    std::vector<uint8_t> bytes;
    vf_packet packets[vf_char_count];
    std::vector<vf_font_def> defs;
    std::vector<vf_local_font> fonts;  // in the order of defs; fonts[0] is the packets' first font
};

// Reads and checks a VF file: every packet holds only commands a packet may
// hold, each with its parameters inside the packet, balanced pushes and pops,
// and fonts that the file defines. False when anything is wrong.
bool parse_virtual_font(std::vector<uint8_t> bytes, virtual_font* out);

// Whether the TeX installation has name as a virtual font (kpathsea's VF
// search); path is then the file.
bool find_virtual_font(const font_entry* font, std::string* path);

// Makes font (current_font, locked) virtual from the VF file at path and
// defines its fonts. 0, or 1 after the message " Font file [%s] is not a valid
// VF file" (or one of a font it defines).
int16 load_virtual_font(font_entry* font, HGLOBAL handle, const char* path);

// Frees what load_virtual_font attached to font (its defined fonts stay in
// font_list and are freed with it).
void release_virtual_font(font_entry* font);

// A VF file's local font sizes in the DVI file's terms: scaled size in DVI
// units for the virtual font's scaled size, and the design size.
int32 local_scaled_size(const vf_font_def& def, int32 virtual_scaled_size);
int32 local_design_size(const vf_font_def& def);
