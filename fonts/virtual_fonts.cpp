/*
 * Reads a VF file, whose characters are short runs of DVI commands, and attaches the result to a
 * font record. find_virtual_font decides whether a VF file is to be used; load_virtual_font then
 * reads and parses it, stores the character widths and defines the fonts its packets select.
 * Parsing checks the packets before any font is defined, so a damaged file is refused as a whole.
 * Packets are kept as offsets into the file's bytes, which have to stay with them unchanged.
 */
#include "fonts/virtual_fonts.h"

#include <cstring>

#include "core/dvi_opcodes.h"
#include "core/messages.h"
#include "fonts/font_definition.h"
#include "fonts/font_files.h"
#include "fonts/font_records.h"
#include "fonts/tex_fonts.h"
#include "fonts/tfm_widths.h"
#include "platform/kernel.h"

namespace {

constexpr int max_packet_stack = 100;
constexpr uint32_t fix_word_to_points_shift = 4;  // 2^-20 pt into DVI units of 2^-16 pt

// VF file commands.
constexpr int vf_pre = 247, vf_id = 202, vf_post = 248, long_char = 242;
using namespace dvi_op;

// Counts the define_local_fonts calls under way, so that a load reached from within another one
// sees its own depth.
int nesting = 0;

// Big-endian reads that refuse to go past the end.
struct reader {
    const std::vector<uint8_t>& b;
    std::size_t at = 0;
    std::size_t end;
    bool ok = true;

    uint32_t take(int n) {
        // Compared with the bytes left, as at never passes end. A failure moves at to end and
        // leaves ok false for good, so callers can read several fields and test once.
        if (n < 0 || n > 4 || end - at < static_cast<std::size_t>(n)) {
            ok = false;
            at = end;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | b[at++];
        return v;
    }
    void skip(uint32_t n) {
        if (end - at < n) {
            ok = false;
            at = end;
        } else {
            at += n;
        }
    }
};

bool defined(const virtual_font& vf, int32 number) {
    for (const vf_font_def& def : vf.defs) {
        if (def.number == number) return true;
    }
    return false;
}

// Walks one packet as it will be run, without drawing anything.
bool packet_is_sound(const virtual_font& vf, const vf_packet& p) {
    // Stops at the packet's own end, so that no parameter is taken from the bytes that follow it.
    reader r{vf.bytes, p.start, static_cast<std::size_t>(p.start) + p.length};
    int depth = 0;
    while (r.ok && r.at < r.end) {
        const int op = static_cast<int>(r.take(1));
        const int plain = plain_parameter_bytes(op);
        if (op == push) {
            if (++depth > max_packet_stack) return false;
        } else if (op == pop) {
            if (--depth < 0) return false;
        } else if (plain >= 0) {
            r.skip(static_cast<uint32_t>(plain));
        } else if (op >= fnt_num_0 && op <= fnt_num_63) {
            if (!defined(vf, op - fnt_num_0)) return false;
        } else if (in_group(op, fnt1)) {
            if (!defined(vf, static_cast<int32>(r.take(group_bytes(op, fnt1))))) return false;
        } else if (in_group(op, xxx1)) {
            r.skip(r.take(group_bytes(op, xxx1)));
        } else {
            return false;  // bop, eop, fnt_def, pre, post and the undefined ones
        }
    }
    return r.ok;
}

bool read_font_def(reader& r, int op, virtual_font* out) {
    vf_font_def def;
    def.number = static_cast<int32>(r.take(group_bytes(op, fnt_def1)));
    def.checksum = r.take(4);
    def.scaled = static_cast<int32>(r.take(4));
    def.design = static_cast<int32>(r.take(4));
    def.area_length = static_cast<uint8>(r.take(1));
    const uint32_t length = def.area_length + r.take(1);
    // An empty name is refused before the address of r.b[r.at] is taken, since at the end of the
    // bytes there is no such element.
    if (!r.ok || r.end - r.at < length || length == 0 || defined(*out, def.number)) return false;
    def.name.assign(reinterpret_cast<const char*>(&r.b[r.at]), length);
    r.skip(length);
    // The name is handed on as a C string, where a zero byte would cut it short of the lengths
    // given with it.
    if (def.name.find('\0') != std::string::npos || def.name.size() >= font_name_size) return false;
    out->defs.push_back(def);
    return true;
}

bool read_packet(reader& r, int op, virtual_font* out) {
    // Below long_char the command byte is itself the packet length: op 5 is followed by a one-byte
    // code, a three-byte width and 5 bytes of commands.
    uint32_t length = static_cast<uint32_t>(op);
    uint32_t code = 0;
    uint32_t tfm = 0;
    if (op == long_char) {
        length = r.take(4);
        code = r.take(4);
        tfm = r.take(4);
    } else {
        code = r.take(1);
        tfm = r.take(3);
    }
    if (!r.ok || r.end - r.at < length) return false;
    // Codes beyond a font's characters are never drawn; their packets are passed over.
    if (code < vf_char_count) {
        vf_packet& p = out->packets[code];
        p.present = true;
        p.start = static_cast<uint32_t>(r.at);
        p.length = length;
        p.tfm_width = static_cast<int32>(tfm);
    }
    r.skip(length);
    return true;
}

// The fonts of the file, each defined like a font of the DVI file; the
// virtual font stays current_font.
int16 define_local_fonts(HGLOBAL handle, int32 scaled_size, virtual_font* vf) {
    for (const vf_font_def& def : vf->defs) {
        const uint8 name_length = static_cast<uint8>(def.name.size() - def.area_length);
        const int16 failed = define_font_record(
            def.number, def.checksum, local_scaled_size(def, scaled_size), local_design_size(def),
            def.area_length, name_length, def.name.c_str(), true);
        vf->fonts.push_back(vf_local_font{def.number, font_list});
        // Put back before the result is tested, so that the virtual font is current after a
        // failure too.
        current_font = handle;
        if (failed != 0) return 1;
    }
    return 0;
}

}  // namespace

bool parse_virtual_font(std::vector<uint8_t> bytes, virtual_font* out) {
    *out = virtual_font{};
    out->bytes = std::move(bytes);
    // Made only after the move, as the reader keeps a reference to out->bytes.
    reader r{out->bytes, 0, out->bytes.size()};
    if (r.take(1) != vf_pre || r.take(1) != vf_id) return false;
    r.skip(r.take(1));  // comment
    r.take(4);          // checksum
    r.take(4);          // design size
    for (;;) {
        if (!r.ok) return false;
        const int op = static_cast<int>(r.take(1));
        // Past the end take returns 0, which would otherwise pass for a packet of length 0.
        if (!r.ok) return false;
        if (op == vf_post) break;
        if (in_group(op, fnt_def1)) {
            if (!read_font_def(r, op, out)) return false;
        } else if (op <= long_char) {
            if (!read_packet(r, op, out)) return false;
        } else {
            return false;
        }
    }
    // Only now are all the definitions known, so a packet may stand before the definition of a
    // font it selects.
    for (const vf_packet& p : out->packets) {
        if (p.present && !packet_is_sound(*out, p)) return false;
    }
    return true;
}

// The size in the file is relative to the virtual font's: 2^20 keeps it, 2^19 halves it.
int32 local_scaled_size(const vf_font_def& def, int32 virtual_scaled_size) {
    return scaled_fix_word(def.scaled, virtual_scaled_size);
}

int32 local_design_size(const vf_font_def& def) {
    return static_cast<int32>(static_cast<uint32_t>(def.design) >> fix_word_to_points_shift);
}

bool find_virtual_font(const font_entry* font, std::string* path) {
    if (!tex_fonts_allowed() || font->area_length != 0) return false;
    find_magnification(font->resolution);
    // A file in our tree wins over the VF file; testing it first also spares asking kpathsea for
    // texmf.cnf.
    if (tree_has_wanted_file(font) || !tex_fonts_on()) return false;
    return find_tex_vf(font->font_name, path);
}

int16 load_virtual_font(font_entry* font, HGLOBAL handle, const char* path) {
    std::snprintf(font->font_file_name, sizeof font->font_file_name, "%s", path);
    auto* vf = new virtual_font;
    std::vector<uint8_t> bytes;
    // The depth is tested first, so at the limit no file is read; the error shown is the same as
    // for a damaged file.
    const bool sound = nesting < max_virtual_nesting &&
                       read_small_file(path, vf_size_limit, &bytes) &&
                       parse_virtual_font(std::move(bytes), vf);
    // Attached even when unsound, so that release_virtual_font can free it after a failed load as
    // well.
    font->virtual_chars = vf;
    if (!sound) {
        show_error(format_message(" Font file [%s] is not a valid VF file", font->font_file_name));
        return 1;
    }
    for (int c = 0; c < chars_per_font; ++c) {
        char_entry& ce = font->chars[c];
        ce.tfm_width = scaled_fix_word(vf->packets[c].tfm_width, font->scaled_size);
        ce.pixel_advance = rounded(static_cast<double>(ce.tfm_width) * conv);
    }
    ++nesting;
    const int16 result = define_local_fonts(handle, font->scaled_size, vf);
    --nesting;
    return result;
}

void release_virtual_font(font_entry* font) {
    delete font->virtual_chars;
    font->virtual_chars = nullptr;
}
