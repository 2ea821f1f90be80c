// Character widths from a font's TFM file, for a font that has no PK file
// anywhere: its characters stay blank but keep their places on the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/state.h"

struct font_entry;

// The width of every character code 0..255 as a fix_word (a fraction of the
// design size, 2^20 = 1); false when the bytes are no TFM file.
bool parse_tfm_widths(const std::vector<uint8_t>& bytes, int32 (&widths)[256]);

// The checksum of a TFM file (the header's first word); 0 when it has none.
uint32_t tfm_checksum(const std::vector<uint8_t>& bytes);

// A fix_word of a font at scaled size s, in DVI units (truncated as TeX does).
int32 scaled_fix_word(int32 fix_word, int32 scaled_size);

// Finds the font's TFM file through kpathsea and stores tfm_width and
// pixel_advance of its characters; nothing when there is no usable file.
void read_tfm_widths(font_entry* font);

// The same, also telling which file gave the widths and its checksum; false
// when there is no usable file (nothing stored then).
struct tfm_file_facts {
    std::string path;
    uint32_t checksum = 0;
};
bool read_tfm_file(font_entry* font, tfm_file_facts* facts);

// A whole small binary file (TFM, VF) into bytes; false when unreadable or
// larger than limit.
bool read_small_file(const char* path, std::size_t limit, std::vector<uint8_t>* bytes);
