/*
 * Turns the width table of a font's TFM file into character widths in DVI units and pixel
 * advances. read_tfm_file drives the steps in order: find the path through kpathsea, read the
 * whole file, parse the widths, then scale them by the font's scaled_size. The size-limited reader
 * and scaled_fix_word also serve the loading of virtual fonts.
 */
#include "fonts/tfm_widths.h"

#include <cstdio>
#include <string>

#include "fonts/font_files.h"
#include "fonts/font_records.h"
#include "fonts/tex_fonts.h"
#include "platform/kernel.h"

namespace {

constexpr std::size_t tfm_size_limit = 1 << 20;
constexpr int header_halfwords = 12;  // lf lh bc ec nw nh nd ni nl nk ne np
constexpr int max_code = 255;

uint32_t word_at(const std::vector<uint8_t>& b, std::size_t word) {
    const std::size_t i = 4 * word;
    return (uint32_t{b[i]} << 24) | (uint32_t{b[i + 1]} << 16) | (uint32_t{b[i + 2]} << 8) |
           uint32_t{b[i + 3]};
}

int halfword_at(const std::vector<uint8_t>& b, int index) {
    return (b[2 * index] << 8) | b[2 * index + 1];
}

}  // namespace

bool read_small_file(const char* path, std::size_t limit, std::vector<uint8_t>* bytes) {
    bytes->clear();
    stream s = open_regular_file(path, "rb");
    if (s == nullptr) return false;
    uint8_t buffer[4096];
    std::size_t got = 0;
    // The size is tested after each buffer, so an oversized file costs at most one buffer beyond
    // the limit; exactly limit bytes still pass.
    while ((got = std::fread(buffer, 1, sizeof buffer, s)) > 0 && bytes->size() <= limit)
        bytes->insert(bytes->end(), buffer, buffer + got);
    std::fclose(s);
    return bytes->size() <= limit;
}

bool parse_tfm_widths(const std::vector<uint8_t>& bytes, int32 (&widths)[256]) {
    for (int32& w : widths) w = 0;
    if (bytes.size() < 2 * header_halfwords) return false;
    int h[header_halfwords];
    for (int i = 0; i < header_halfwords; ++i) h[i] = halfword_at(bytes, i);
    const int lf = h[0], lh = h[1], bc = h[2], ec = h[3], nw = h[4];
    // An empty font has bc = ec + 1; otherwise 0 <= bc <= ec <= 255.
    const bool empty = bc == ec + 1;
    if (!empty && (bc > ec || ec > max_code)) return false;
    const std::size_t char_words = empty ? 0 : static_cast<std::size_t>(ec - bc + 1);
    // Positions count 4-byte words: the twelve lengths fill six, then come lh header words, one
    // word per character and the widths. With lh 2, bc 65, ec 66 and nw 3, characters start at
    // word 8, widths at word 10, and end is 13.
    const std::size_t first_char = 6 + static_cast<std::size_t>(lh);
    const std::size_t first_width = first_char + char_words;
    const std::size_t end = first_width + static_cast<std::size_t>(nw);
    if (static_cast<std::size_t>(lf) * 4 > bytes.size() || end > static_cast<std::size_t>(lf))
        return false;
    for (std::size_t i = 0; i < char_words; ++i) {
        const int index = bytes[4 * (first_char + i)];
        if (index == 0) continue;  // no such character
        // Keeps the read below inside the width table, which the test of end against lf has placed
        // within the bytes.
        if (index >= nw) return false;
        widths[bc + i] = static_cast<int32>(word_at(bytes, first_width + index));
    }
    return true;
}

uint32_t tfm_checksum(const std::vector<uint8_t>& bytes) {
    constexpr std::size_t checksum_word = header_halfwords / 2;  // the header follows the lengths
    if (bytes.size() < 4 * (checksum_word + 1) || halfword_at(bytes, 1) < 1) return 0;
    return word_at(bytes, checksum_word);
}

int32 scaled_fix_word(int32 fix_word, int32 scaled_size) {
    // The product needs 64 bits, and the division rounds toward zero where a shift would round
    // negative values down: 524288 (one half) at size 655360 gives 327680.
    const int64_t product = static_cast<int64_t>(fix_word) * static_cast<int64_t>(scaled_size);
    return static_cast<int32>(product / (int64_t{1} << 20));
}

void read_tfm_widths(font_entry* font) {
    tfm_file_facts facts;
    read_tfm_file(font, &facts);
}

bool read_tfm_file(font_entry* font, tfm_file_facts* facts) {
    std::string path;
    std::vector<uint8_t> bytes;
    int32 widths[256];
    // Everything that can fail runs before the first store, so a failure leaves font and facts
    // untouched.
    if (!find_tex_tfm(font->font_name, &path) ||
        !read_small_file(path.c_str(), tfm_size_limit, &bytes) || !parse_tfm_widths(bytes, widths))
        return false;
    facts->path = path;
    facts->checksum = tfm_checksum(bytes);
    for (int c = 0; c < chars_per_font; ++c) {
        char_entry& ce = font->chars[c];
        ce.tfm_width = scaled_fix_word(widths[c], font->scaled_size);
        ce.pixel_advance = rounded(static_cast<double>(ce.tfm_width) * conv);
    }
    return true;
}
