// Glyph rasters: a character's PK packet is decoded into a block of big-endian
// 32-bit rows the first time the character is drawn, and every drawing blits
// that block through a monochrome bitmap in the window-text colour.
#include "fonts/glyphs.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/messages.h"
#include "fonts/font_files.h"
#include "fonts/font_records.h"
#include "fonts/outline_fonts.h"
#include "fonts/pk_format.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

// Every 8-bit code has its record.
static_assert(chars_per_font == 256);

namespace {

constexpr DWORD glyph_rop = ROP_BRUSH_WHERE_SOURCE;

// Decoder state: one decoding runs at a time.
int16 words_per_row = 0;  // of the character being decoded, for clear_row
uint8 bit_position = 0;
uint8 pk_input_byte = 0;
uint8 pk_input_state = 0;
uint8 dyn_f = 0;
int16 repeat_count = 0;
bool pk_input_ended = false;  // a read went past the end of pk_file

const char bad_pk_warning[] = " Bad PK font file--more bits than required";

// One byte of the PK file; past its end every byte reads 255 and the decoding
// is told so, because such data never ends a raster by itself.
inline uint8 read_pk_byte() {
    int ch = getc_unlocked(pk_file);
    if (ch == EOF) {
        pk_input_ended = true;
        return 255;
    }
    return static_cast<uint8>(ch);
}

// Sets the `count` bits below bit_position in `word` (count <= bit_position).
inline void set_run(uint32& word, int count) {
    word |= low_bit_masks[bit_position];
    word &= ~low_bit_masks[bit_position - count];
}

// Rasters are decoded with the packet's own dimensions; only the top left
// 254 x 254 pixels that the record keeps are stored. Columns past the row
// buffer are counted, not inked, and decoding stops with the last row the
// record keeps, so a packet of absurd size costs no more than one of 254 x 254.
inline void ink(int word, uint32 bits) {
    if (word < row_buffer_words) row_buffer[word] |= bits;
}

struct packet_size {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t rows_kept = 0;  // the first rows, as many as the record has
};

void decode_bitmap(uint8 c, const packet_size& size) {
    const std::uint64_t width = size.width;
    const std::uint64_t rows = size.rows_kept;
    for (std::uint64_t row = 0; row < rows && !pk_input_ended; ++row) {
        clear_row();
        bit_position = 31;
        int word = 0;
        for (std::uint64_t k = 0; k < width && !pk_input_ended; ++k) {
            if (get_bit()) ink(word, bit_masks[bit_position]);
            if (bit_position == 0) {
                ++word;
                bit_position = 31;
            } else {
                --bit_position;
            }
        }
        store_row(c, static_cast<int16>(row));
    }
}

int16 decode_runs(uint8 c, const packet_size& size, bool black) {
    const std::uint64_t width = size.width;
    const std::uint64_t rows = size.rows_kept;
    std::uint64_t rows_left = rows;
    std::uint64_t cols_left = width;
    int word = 0;
    // Stores the finished row repeat_count + 1 times (never past the last
    // row) and begins the next one.
    auto end_row = [&] {
        for (uint32 n = 0; n <= static_cast<uint16>(repeat_count) && rows_left > 0; ++n) {
            store_row(c, static_cast<int16>(rows - rows_left));
            --rows_left;
        }
        repeat_count = 0;
        word = 0;
        clear_row();
        bit_position = 32;
        cols_left = width;
    };
    repeat_count = 0;
    bit_position = 32;
    clear_row();
    while (rows_left > 0) {
        int16 count = get_packed_number();
        if (pk_input_ended) break;
        while (count > 0) {
            const auto run = static_cast<std::uint64_t>(count);
            if (word >= row_buffer_words) {  // past the columns kept
                if (cols_left > run) {
                    cols_left -= run;
                    count = 0;
                } else {
                    count = static_cast<int16>(count - static_cast<int16>(cols_left));
                    end_row();
                }
            } else if (bit_position > count && cols_left > run) {
                if (black) set_run(row_buffer[word], count);
                cols_left -= run;
                bit_position = static_cast<uint8>(bit_position - count);
                count = 0;
            } else if (cols_left > bit_position) {
                if (black) row_buffer[word] |= low_bit_masks[bit_position];
                ++word;
                count = static_cast<int16>(count - bit_position);
                cols_left -= bit_position;
                bit_position = 32;
            } else {
                const int rest = static_cast<int>(cols_left);
                if (black) set_run(row_buffer[word], rest);
                count = static_cast<int16>(count - rest);
                end_row();
            }
        }
        black = !black;
    }
    // Past a cut, a row begun after the last one kept is not an error.
    if (pk_input_ended || (cols_left != width && rows == size.height)) {
        show_warning(bad_pk_warning);
        return -1;
    }
    return 0;
}

std::uint64_t read_pk_number(int bytes) {
    std::uint64_t value = 0;
    for (int k = 0; k < bytes; ++k) value = value * 256 + read_pk_byte();
    return value;
}

// Moves pk_file past the packet header that starts with `flag` and gives the
// raster's own width and height (the record keeps them cut to 254). The
// header is read rather than sought over: it is short, and a seek costs a
// system call.
packet_size read_packet_header(uint8 flag) {
    const uint8 form = flag & 7;
    const int field = form <= 3 ? 1 : form <= 6 ? 2 : 4;  // width of w, h, offsets
    packet_size size;
    if (form == 7) {
        read_pk_number(4 + 4 + 4 + 4 + 4);  // pl, cc, tfm, dx, dy
    } else {
        read_pk_number(field + 1 + 3 + field);  // pl, cc, tfm, dm
    }
    size.width = read_pk_number(field);
    size.height = read_pk_number(field);
    read_pk_number(2 * field);  // hoff, voff
    return size;
}

int16 decode_packet(uint8 c, const char_entry& ce) {
    pk_input_ended = false;
    const long position = ce.raster_position;
    if (position < 0 || std::fseek(pk_file, position, SEEK_SET) != 0) {
        show_warning(" FSEEK() failure for PK font file character raster");
        return -1;
    }
    words_per_row = raster_words_per_row(ce.width);
    uint8 flag = read_pk_byte();
    dyn_f = static_cast<uint8>(flag >> 4);
    bool black = (flag & 8) != 0;
    packet_size size = read_packet_header(flag);
    if (pk_input_ended) {
        show_warning("FSEEK() failure for PK font file character raster");
        return -1;
    }
    // A packet without pixels (its file rewritten since the directory was
    // read) has nothing to decode; a row of no columns would never end.
    if (size.width == 0 || size.height == 0) return 0;
    size.rows_kept = size.height < ce.height ? size.height : ce.height;
    pk_input_state = 0;
    if (dyn_f == bitmap_form) {
        decode_bitmap(c, size);
        if (!pk_input_ended) return 0;
        show_warning(bad_pk_warning);
        return -1;
    }
    return decode_runs(c, size, black);
}

// Small glyphs go through the shared 32 x 32 bitmap; larger ones through a
// temporary bitmap made from the raster, whose layout it already has.
void blit_glyph(const char_entry& ce) {
    const void* bits = GlobalLock(ce.raster);
    if (bits == nullptr) return;
    int16 words = raster_words_per_row(ce.width);
    // The top left pixel; a glyph wholly outside the client area is not
    // blitted, so the 16-bit coordinates below never wrap.
    const std::int64_t left = static_cast<std::int64_t>(glyph_x) - ce.x_offset;
    const std::int64_t top = static_cast<std::int64_t>(client_height) - glyph_y - ce.y_offset - 1;
    if (left >= client_width || left + words * 32 <= 0 || top >= client_height ||
        top + ce.height <= 0) {
        GlobalUnlock(ce.raster);
        return;
    }
    const auto x = static_cast<int16>(left);
    const auto y = static_cast<int16>(top);
    SelectObject(window_dc, text_brush);
    if (words == 1 && ce.height <= 32) {
        SetBitmapBits(glyph_bitmap, static_cast<DWORD>(ce.height) * 4, bits);
        SelectObject(memory_dc, glyph_bitmap);
        int16 blit_width = ce.width <= 16 ? 16 : 32;
        BitBlt(window_dc, x, y, blit_width, ce.height, memory_dc, 0, 0, glyph_rop);
    } else {
        int16 bitmap_width = static_cast<int16>(words * 32);
        HBITMAP temporary = CreateBitmap(bitmap_width, ce.height, 1, 1, bits);
        SelectObject(memory_dc, temporary);
        BitBlt(window_dc, x, y, bitmap_width, ce.height, memory_dc, 0, 0, glyph_rop);
        SelectObject(memory_dc, glyph_bitmap);
        DeleteObject(temporary);
    }
    GlobalUnlock(ce.raster);
}

}  // namespace

void init_bit_masks() {
    bit_masks[0] = 1;
    for (int k = 1; k < 32; ++k) bit_masks[k] = bit_masks[k - 1] << 1;
    low_bit_masks[0] = 0;
    for (int k = 1; k <= 32; ++k) low_bit_masks[k] = low_bit_masks[k - 1] | bit_masks[k - 1];
    font_resolution = 502;
}

int16 get_bit() {
    pk_input_state = static_cast<uint8>(pk_input_state >> 1);
    if (pk_input_state == 0) {
        pk_input_byte = read_pk_byte();
        pk_input_state = 0x80;
    }
    int16 bit = static_cast<int16>(pk_input_byte & pk_input_state);
    pk_input_byte = static_cast<uint8>(pk_input_byte & ~pk_input_state);
    return bit;
}

uint8 get_nybble() {
    if (pk_input_state == 0) {
        pk_input_byte = read_pk_byte();
        pk_input_state = 1;
        uint8 high = static_cast<uint8>(pk_input_byte >> 4);
        pk_input_byte &= 0x0F;
        return high;
    }
    pk_input_state = 0;
    return pk_input_byte;
}

// The format's definition recurses at the repeat prefixes; this loop keeps a
// count of repeat counts still to be read instead. A 14 makes the next number
// a repeat count, a 15 sets it to 1; nested prefixes end up exactly where the
// recursive reading would put them. The end of the file ends it too (every
// nybble there reads 15).
int16 get_packed_number() {
    uint32 repeat_counts_pending = 0;
    for (;;) {
        uint16 i = get_nybble();
        if (pk_input_ended) return 0;
        uint16 value;
        if (i == 0) {
            std::uint64_t z = 0;
            uint16 j;
            do {
                j = get_nybble();
                ++z;
            } while (j == 0 && !pk_input_ended);
            for (; z > 0 && !pk_input_ended; --z) j = static_cast<uint16>(j * 16 + get_nybble());
            if (pk_input_ended) return 0;
            value = static_cast<uint16>(j - 15 + (13 - dyn_f) * 16 + dyn_f);
        } else if (i <= dyn_f) {
            value = i;
        } else if (i < 14) {
            value = static_cast<uint16>((i - dyn_f - 1) * 16 + get_nybble() + dyn_f + 1);
            if (pk_input_ended) return 0;
        } else if (i == 14) {
            ++repeat_counts_pending;
            continue;
        } else {
            repeat_count = 1;
            continue;
        }
        if (repeat_counts_pending == 0) return static_cast<int16>(value);
        repeat_count = static_cast<int16>(value);
        --repeat_counts_pending;
    }
}

void clear_row() {
    for (int k = 0; k < words_per_row && k < row_buffer_words; ++k) row_buffer[k] = 0;
}

void store_row(uint8 c, int16 row) {
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return;
    const char_entry& ce = font->chars[c];
    HGLOBAL raster = ce.raster;
    int words = raster_words_per_row(ce.width);
    if (raster != 0 && row >= 0 && row < ce.height) {
        auto* bytes = static_cast<uint8*>(GlobalLock(raster));
        std::size_t offset = static_cast<std::size_t>(row) * words * 4;
        if (bytes != nullptr && offset + words * 4 <= GlobalSize(raster)) {
            // A raster wider than the record keeps leaves ink past its width.
            const int tail = ce.width % 32;
            if (tail != 0) row_buffer[words - 1] &= ~low_bit_masks[32 - tail];
            for (int k = 0; k < words; ++k) {
                uint32 word = row_buffer[k];
                bytes[offset++] = static_cast<uint8>(word >> 24);
                bytes[offset++] = static_cast<uint8>(word >> 16);
                bytes[offset++] = static_cast<uint8>(word >> 8);
                bytes[offset++] = static_cast<uint8>(word);
            }
        }
        if (bytes != nullptr) GlobalUnlock(raster);
    }
    GlobalUnlock(current_font);
}

int16 decode_glyph(uint8 c) {
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return 0;
    const char_entry& ce = font->chars[c];
    int16 result = 0;
    if (ce.width != 0 && ce.height != 0) result = decode_packet(c, ce);
    GlobalUnlock(current_font);
    return result;
}

void load_glyph(uint8 c) {
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return;
    char_entry& ce = font->chars[c];
    if (ce.width != 0 && ce.height != 0) {
        // Zero-filled, so rows that no decoding wrote show blank.
        DWORD bytes = static_cast<DWORD>(ce.height) * raster_words_per_row(ce.width) * 4;
        ce.raster = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        if (ce.raster == 0) {
            if (!out_of_space_warned)
                show_warning(" Out of space for fonts -\n skipping characters");
            out_of_space_warned = 1;
        }
        if (font->outline != nullptr) {
            render_outline_glyph(font, c);
        } else {
            if (raster_font != current_font) open_font_file(font->font_name, true);
            if (pk_file != nullptr) decode_glyph(c);
        }
    }
    GlobalUnlock(current_font);
}

void draw_glyph(uint8 c) {
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return;
    char_entry& ce = glyph_record(font, c);
    if (font->hppp != 0) {
        if (ce.raster == 0) load_glyph(c);
        if (ce.raster != 0) blit_glyph(ce);
    }
    GlobalUnlock(current_font);
}
