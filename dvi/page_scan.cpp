// The page's commands are read past by their parameter sizes; only vertical
// motion is followed, since a target needs no more than its height on the page.
#include "dvi/page_scan.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/byte_input.h"
#include "core/dvi_opcodes.h"

namespace {

using namespace dvi_op;

constexpr std::size_t max_saved_positions = 1u << 16;

struct vertical_position {
    int32 v = 0, y = 0, z = 0;
};

inline uint8 size_in(int opcode, int first) {
    return static_cast<uint8>(opcode - first + 1);
}

}  // namespace

std::string read_special(uint32 length, std::size_t limit) {
    std::string text(std::min<std::size_t>(length, limit), '\0');
    const std::size_t got = std::fread(text.data(), 1, text.size(), dvi_file);
    text.resize(got);
    // One seek past the rest, however long the special claims to be: past the
    // end of the file the next opcode reads 255.
    if (length > got) std::fseek(dvi_file, static_cast<long>(length - got), SEEK_CUR);
    return text;
}

void skip_font_def() {
    constexpr long checksum_and_sizes = 12;  // c, s, d
    std::fseek(dvi_file, checksum_and_sizes, SEEK_CUR);
    const int a = static_cast<uint8>(get_unsigned(dvi_file, 1));
    const int l = static_cast<uint8>(get_unsigned(dvi_file, 1));
    std::fseek(dvi_file, a + l, SEEK_CUR);
}

void scan_page(int32 bop_offset, const special_visitor& visit, std::size_t limit) {
    if (limit == 0) limit = special_text_limit;
    if (std::fseek(dvi_file, bop_offset, SEEK_SET) != 0) return;
    // Unlocked, as every reader of the document takes its bytes: only this
    // thread reads it, and the scan runs over every page at each load.
    if (getc_unlocked(dvi_file) != bop) return;
    std::fseek(dvi_file, bop_parameter_bytes, SEEK_CUR);
    vertical_position at;
    std::vector<vertical_position> saved;
    std::size_t unsaved = 0;  // pushes beyond max_saved_positions
    for (;;) {
        const int opcode = getc_unlocked(dvi_file);
        if (opcode == EOF || opcode == eop || opcode == bop || opcode >= pre) return;
        const bool no_parameter = opcode <= set_char_127 || opcode == nop || opcode == w0 ||
                                  opcode == x0 || (opcode >= fnt_num_0 && opcode <= fnt_num_63);
        if (no_parameter) continue;
        if (opcode == set_rule_op || opcode == put_rule_op) {
            std::fseek(dvi_file, rule_bytes, SEEK_CUR);
        } else if (opcode == push) {
            if (saved.size() < max_saved_positions)
                saved.push_back(at);
            else
                ++unsaved;
        } else if (opcode == pop) {
            if (unsaved > 0) {
                --unsaved;
            } else if (!saved.empty()) {
                at = saved.back();
                saved.pop_back();
            }
        } else if (opcode == y0) {
            at.v = add32(at.v, at.y);
        } else if (opcode == z0) {
            at.v = add32(at.v, at.z);
        } else if (in_group(opcode, down1)) {
            at.v = add32(at.v, get_signed(dvi_file, size_in(opcode, down1)));
        } else if (in_group(opcode, y1)) {
            at.y = get_signed(dvi_file, size_in(opcode, y1));
            at.v = add32(at.v, at.y);
        } else if (in_group(opcode, z1)) {
            at.z = get_signed(dvi_file, size_in(opcode, z1));
            at.v = add32(at.v, at.z);
        } else if (in_group(opcode, xxx1)) {
            const auto length = static_cast<uint32>(get_unsigned(dvi_file, size_in(opcode, xxx1)));
            const std::string text = read_special(length, limit);
            visit(text, at.v);
        } else if (in_group(opcode, fnt_def1)) {
            get_unsigned(dvi_file, size_in(opcode, fnt_def1));
            skip_font_def();
        } else {
            // set1..4, put1..4, right1..4, w1..4, x1..4, fnt1..4: a parameter only.
            for (int first : {set1, put1, right1, w1, x1, fnt1})
                if (in_group(opcode, first)) get_unsigned(dvi_file, size_in(opcode, first));
        }
    }
}
