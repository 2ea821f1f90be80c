// The PK preamble and the header of every character packet, up to post.
#include "fonts/pk_directory.h"

#include <cstdio>

#include "core/byte_input.h"
#include "core/messages.h"
#include "fonts/font_records.h"
#include "fonts/pk_format.h"
#include "platform/kernel.h"

namespace {

// Every packet must end where a 32-bit file position still reaches.
constexpr uint64_t last_packet_end = 0x7FFFFFFF;
constexpr uint32 largest_raster_side = 254;

// Where pk_file stands while a directory is read, counted here: ftell and
// fseek cost a system call each, and a directory is read a few bytes at a
// time, over a hundred packets a font.
uint64_t pk_position = 0;

uint32 unsigned_field(uint8 bytes) {
    pk_position += bytes;
    return static_cast<uint32>(get_unsigned(pk_file, bytes));
}

int32 signed_field(uint8 bytes) {
    pk_position += bytes;
    return get_signed(pk_file, bytes);
}

uint64_t position() {
    return pk_position;
}

// Moves forward by reading, from the stream's buffer; past the end of the
// file there is nothing more to read, as after a seek there.
void skip_forward(uint64_t count) {
    char scratch[512];
    pk_position += count;
    while (count > 0) {
        const std::size_t part =
            count < sizeof scratch ? static_cast<std::size_t>(count) : sizeof scratch;
        if (std::fread(scratch, 1, part, pk_file) != part) return;
        count -= part;
    }
}

struct packet_header {
    uint32 length = 0;
    uint32 code = 0;
    uint32 tfm = 0;
    double dx = 0;  // 1/65536 pixel
    uint32 w = 0, h = 0;
    int32 hoff = 0, voff = 0;
};

enum class packet_form { short_form, extended_short, long_form };

packet_form form_of(uint32 flag) {
    const uint32 low = flag & 7;
    if (low < 4) return packet_form::short_form;
    if (low < 7) return packet_form::extended_short;
    return packet_form::long_form;
}

// pl and cc, as the form prescribes.
void read_length_and_code(packet_header& p, packet_form form, uint32 flag) {
    switch (form) {
        case packet_form::short_form:
            p.length = (flag & 3) * 256 + unsigned_field(1);
            p.code = unsigned_field(1);
            break;
        case packet_form::extended_short:
            p.length = (flag & 3) * 65536 + unsigned_field(2);
            p.code = unsigned_field(1);
            break;
        case packet_form::long_form:
            p.length = unsigned_field(4);
            p.code = unsigned_field(4);
            break;
    }
}

// tfm, the escapement, w, h, hoff and voff.
void read_metrics(packet_header& p, packet_form form) {
    if (form == packet_form::long_form) {
        p.tfm = unsigned_field(4);
        p.dx = signed_field(4);
        signed_field(4);  // dy
        p.w = unsigned_field(4);
        p.h = unsigned_field(4);
        p.hoff = signed_field(4);
        p.voff = signed_field(4);
        return;
    }
    const uint8 n = form == packet_form::short_form ? 1 : 2;
    p.tfm = unsigned_field(3);
    p.dx = static_cast<double>(unsigned_field(n)) * 65536.0;
    p.w = unsigned_field(n);
    p.h = unsigned_field(n);
    p.hoff = signed_field(n);
    p.voff = signed_field(n);
}

// On to the packet's end and past the specials after it.
int16 skip_to(uint64_t end) {
    if (end > last_packet_end) {
        show_warning("Font file too long");
        return -1;
    }
    if (end >= position()) {
        skip_forward(end - position());
    } else {  // a packet shorter than its own header: back to where it says it ends
        std::fseek(pk_file, static_cast<long>(end), SEEK_SET);
        pk_position = end;
    }
    return skpkspec() == 0 ? 0 : -1;
}

uint8 capped(uint32 side) {
    return static_cast<uint8>(side > largest_raster_side ? largest_raster_side : side);
}

void store_metrics(char_entry& c, const packet_header& p, int32 scaled_size) {
    // The exact product, divided with truncation toward zero.
    const int64_t product = static_cast<int64_t>(p.tfm) * static_cast<int64_t>(scaled_size);
    c.tfm_width = static_cast<int32>(static_cast<uint32>(product / (int64_t{1} << 20)));
    c.pixel_advance = low16(trunc_to_int32(p.dx / 65536.0 + rounding_addend));
    c.width = capped(p.w);
    c.height = capped(p.h);
    c.x_offset = low16(p.hoff);
    c.y_offset = low16(p.voff);
}

// One packet header into its char_entry; 0 to go on, 1 at post, -1 after a
// message. A code past the records (only the long form has them) is skipped
// with a warning, once per font, and the font is kept.
int16 read_packet(font_entry* font, bool& code_warned) {
    const uint64_t start = position();
    const uint32 flag = unsigned_field(1);
    if (flag == pk_op::post) return 1;
    const packet_form form = form_of(flag);
    packet_header p;
    read_length_and_code(p, form, flag);
    // Unsigned and in 64 bits, so no length can point backwards.
    const uint64_t end = position() + p.length;
    if (p.code >= chars_per_font) {
        if (!code_warned) show_warning(" PK font file character number is too big for me");
        code_warned = true;
        return skip_to(end);
    }
    read_metrics(p, form);
    char_entry& c = font->chars[p.code];
    store_metrics(c, p, font->scaled_size);
    if (end > last_packet_end) {
        show_warning("Font file too long");
        return -1;
    }
    c.raster_position = static_cast<int32>(start);
    return skip_to(end);
}

int16 read_preamble(font_entry* font) {
    unsigned_field(4);  // ds
    check_checksum(font, unsigned_field(4), font->font_file_name);
    font->hppp = signed_field(4);
    signed_field(4);  // vppp
    return skpkspec() == 0 ? 0 : -1;
}

}  // namespace

void check_checksum(const font_entry* font, uint32 cs, const char* file_name) {
    if (font->checksum == 0 || cs == 0 || font->checksum == cs) return;
    const unsigned long pk = cs;
    const unsigned long dvi = font->checksum;
    show_warning(format_message(
        " font [%s] has checksum = 10#%010lu [16#%08lx] [8#%011lo] different from DVI checksum = "
        "10#%010lu [16#%08lx] [8#%011lo].  TeX preloaded .fmt file is probably out-of-date with "
        "respect to new fonts.",
        file_name, pk, pk, pk, dvi, dvi, dvi));
}

int16 skpkspec() {
    if (pk_file == nullptr) return 1;
    for (;;) {
        const int32 b = static_cast<int32>(unsigned_field(1));
        if (b < pk_op::xxx1 || b == pk_op::post) {
            std::ungetc(b, pk_file);
            --pk_position;
            return 0;
        }
        if (b < pk_op::yyy) {
            skip_forward(unsigned_field(static_cast<uint8>(b - pk_op::xxx1 + 1)));
        } else if (b == pk_op::yyy) {
            unsigned_field(4);
        } else if (b != pk_op::no_op) {
            font_entry* font = lock_font(current_font);
            show_error(format_message("skpkspec():  Bad PK font file [%s]",
                                      font != nullptr ? font->font_file_name : ""));
            if (font != nullptr) GlobalUnlock(current_font);
            return 1;
        }
    }
}

int16 read_pk_directory() {
    if (pk_file == nullptr) return -1;
    std::fseek(pk_file, 0, SEEK_SET);
    pk_position = 0;
    const auto pre = unsigned_field(1);
    const auto id = unsigned_field(1);
    if (pre != pk_op::pre || id != pk_op::id) return -1;  // no PK file: the caller says so
    const auto k = static_cast<int32>(unsigned_field(1));
    pk_position += static_cast<uint64_t>(k);
    if (std::fseek(pk_file, k, SEEK_CUR) != 0) {
        show_warning(" PK font file has garbled comment string");
        return -1;
    }
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return -1;
    int16 result = read_preamble(font);
    bool code_warned = false;
    while (result == 0) result = read_packet(font, code_warned);
    GlobalUnlock(current_font);
    return result == 1 ? 0 : -1;
}
