/*
 * Sets a character of a virtual font by interpreting its packet, which works on the same h, v, hh,
 * vv and current_font as the page around it. set_virtual_char saves these, has packet_run execute
 * the packet, puts them back and only then advances by the character's own width, so movements
 * inside a packet do not leak out. The depth counter spans nested runs and bounds them.
 */
#include "dvi/virtual_chars.h"

#include <vector>

#include "core/dvi_opcodes.h"
#include "dvi/render.h"
#include "dvi/transforms.h"
#include "fonts/font_records.h"
#include "fonts/tfm_widths.h"
#include "fonts/virtual_fonts.h"
#include "platform/kernel.h"

namespace {

// Packets that set characters of virtual fonts nest at most this deep; deeper
// characters are not drawn (a font that sets itself would never end).
constexpr int max_depth = 8;

using namespace dvi_op;

int depth = 0;

// What push saves and pop restores. The current font is not included, so a font selected between
// the two stays in force after pop.
struct registers {
    int32 h, v;
    int32 hh, vv;
    int32 w, x, y, z;
};

// Runs one packet. Its numbers are fix_words of the virtual font's size;
// the file's checks (parse_virtual_font) hold every parameter inside it.
class packet_run {
public:
    packet_run(const virtual_font& vf, const vf_packet& p, int32 size)
        : vf(vf), at(p.start), end(static_cast<std::size_t>(p.start) + p.length), size(size) {}

    void run() {
        // A packet that selects no font itself uses the first one listed.
        if (!vf.fonts.empty()) select(vf.fonts.front().number);
        while (at < end) step(static_cast<int>(take(1)));
    }

private:
    // Reads big-endian, so bytes 1 and 2 give 258; at the packet's end it stops with the bytes
    // read so far.
    uint32_t take(int n) {
        uint32_t value = 0;
        for (int i = 0; i < n && at < end; ++i) value = (value << 8) | vf.bytes[at++];
        return value;
    }
    // Moves the number's sign bit up to bit 31 and back down to extend it: the single byte 0xFF
    // becomes -1. This needs n from 1 to 4.
    int32 signed_take(int n) {
        const uint32_t value = take(n);
        const int shift = 32 - 8 * n;
        return static_cast<int32>(value << shift) >> shift;
    }
    int32 scaled(int n) { return scaled_fix_word(signed_take(n), size); }

    // A number not in the list leaves the current font as it was.
    void select(int32 number) {
        for (const vf_local_font& f : vf.fonts) {
            if (f.number == number) {
                current_font = f.font;
                finish_font_of_page(f.font);
                return;
            }
        }
    }

    // The tests run in opcode order and many give only an upper bound, relying on the earlier
    // ones, so they cannot be reordered freely. The distance from a group's first opcode gives the
    // operand's size: right1 + 2 reads three bytes.
    void step(int op) {
        if (op < set1) return set_char(static_cast<uint32>(op), true);
        if (op < set_rule_op) return set_code(take(op - set1 + 1), true);
        if (op == set_rule_op || op == put_rule_op) {
            // Read in separate statements because the evaluation order of function arguments is
            // not fixed.
            const int32 a = scaled(4);
            const int32 b = scaled(4);
            return set_rule(a, b, op == set_rule_op);
        }
        if (op < put_rule_op) return set_code(take(op - put1 + 1), false);
        if (op == push) return stack.push_back(registers{h, v, hh, vv, w, x, y, z});
        if (op == pop) {
            if (stack.empty()) return;
            const registers r = stack.back();
            stack.pop_back();
            h = r.h, v = r.v, hh = r.hh, vv = r.vv, w = r.w, x = r.x, y = r.y, z = r.z;
            return;
        }
        if (op >= right1 && op < w0) return move_right(scaled(op - right1 + 1));
        if (op == w0) return move_right(w);
        // The amount stays in w, so a later w0 repeats the move without an operand.
        if (op < x0) return move_right(w = scaled(op - w0));
        if (op == x0) return move_right(x);
        if (op < down1) return move_right(x = scaled(op - x0));
        if (op < y0) return move_down(scaled(op - down1 + 1));
        if (op == y0) return move_down(y);
        if (op < z0) return move_down(y = scaled(op - y0));
        if (op == z0) return move_down(z);
        if (op < fnt_num_0) return move_down(z = scaled(op - z0));
        if (op <= fnt_num_63) return select(op - fnt_num_0);
        if (op < xxx1) return select(static_cast<int32>(take(op - fnt1 + 1)));
        if (in_group(op, xxx1)) {
            // Specials in a packet are skipped; a length beyond the bytes left ends the packet.
            const uint32_t k = take(op - xxx1 + 1);
            at = end - at < k ? end : at + k;
        }
    }

    void set_code(uint32_t code, bool advance) { set_char(code, advance); }

    const virtual_font& vf;
    std::size_t at;
    std::size_t end;
    int32 size;
    int32 w = 0, x = 0, y = 0, z = 0;
    std::vector<registers> stack;
};

}  // namespace

int virtual_char_depth() {
    return depth;
}

void set_virtual_char(uint32 c, bool advance) {
    if (c >= chars_per_font) return;
    const HGLOBAL font = current_font;
    font_entry* entry = lock_font(font);
    if (entry == nullptr) return;
    const virtual_font* vf = entry->virtual_chars;
    const int32 size = entry->scaled_size;
    const int32 tfm_width = entry->chars[c].tfm_width;
    // Inside a transformation the advance is counted on its pixel grid.
    const int32 pixel_advance =
        transform_active() ? grid_x().step_of(tfm_width) : entry->chars[c].pixel_advance;
    GlobalUnlock(font);
    if (vf == nullptr || !vf->packets[c].present) return;

    // The zeros stand for w, x, y and z, which packet_run keeps for itself.
    const registers saved{h, v, hh, vv, 0, 0, 0, 0};
    // At the limit the packet is skipped, but the advance below still happens, so the text after
    // it keeps its place.
    if (depth < max_depth) {
        ++depth;
        packet_run(*vf, vf->packets[c], size).run();
        --depth;
    }
    h = saved.h;
    v = saved.v;
    hh = saved.hh;
    vv = saved.vv;
    current_font = font;
    if (advance) advance_by_char(tfm_width, pixel_advance);
}
