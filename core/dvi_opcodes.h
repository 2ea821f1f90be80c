// DVI opcodes, for the document reader, the page interpreter, the packets of
// virtual fonts and the tests that build pages byte by byte. A group of four (set1..set4,
// right1..right4,
// ...) takes a parameter of 1 to 4 bytes; its first opcode names the group.
#pragma once

#include <initializer_list>

#include "core/state.h"

namespace dvi_op {

constexpr uint8 set_char_0 = 0;
constexpr uint8 set_char_127 = 127;
constexpr uint8 set1 = 128;
constexpr uint8 set_rule_op = 132;
constexpr uint8 put1 = 133;
constexpr uint8 put_rule_op = 137;
constexpr uint8 nop = 138;
constexpr uint8 bop = 139;
constexpr uint8 eop = 140;
constexpr uint8 push = 141;
constexpr uint8 pop = 142;
constexpr uint8 right1 = 143;
constexpr uint8 w0 = 147;
constexpr uint8 w1 = 148;
constexpr uint8 x0 = 152;
constexpr uint8 x1 = 153;
constexpr uint8 down1 = 157;
constexpr uint8 y0 = 161;
constexpr uint8 y1 = 162;
constexpr uint8 z0 = 166;
constexpr uint8 z1 = 167;
constexpr uint8 fnt_num_0 = 171;
constexpr uint8 fnt_num_63 = 234;
constexpr uint8 fnt1 = 235;
constexpr uint8 xxx1 = 239;
constexpr uint8 fnt_def1 = 243;
constexpr uint8 fnt_def4 = 246;
constexpr uint8 pre = 247;
constexpr uint8 post = 248;
constexpr uint8 post_post = 249;

constexpr uint8 dvi_id = 2;               // the identification byte after pre and post_post
constexpr uint8 trailer_filler = 223;     // pads the file after post_post
constexpr int rule_bytes = 8;             // a and b of set_rule and put_rule
constexpr long bop_parameter_bytes = 44;  // c0..c9 and p of a bop

// The group of four from first (set1..set4, fnt1..fnt4, ...) holds op.
constexpr bool in_group(int op, int first) {
    return op >= first && op < first + 4;
}
// The bytes of the parameter of op, a command of the group from first.
constexpr int group_bytes(int op, int first) {
    return op - first + 1;
}

// The parameter bytes of the commands that set, put, move, push or pop (the
// ones that neither select a font nor carry a length of their own); -1 for
// the others.
constexpr int plain_parameter_bytes(int op) {
    if (op <= set_char_127 || op == nop || op == push || op == pop) return 0;
    if (op == w0 || op == x0 || op == y0 || op == z0) return 0;
    if (op == set_rule_op || op == put_rule_op) return rule_bytes;
    for (int first : {set1, put1, right1, w1, x1, down1, y1, z1}) {
        if (in_group(op, first)) return group_bytes(op, first);
    }
    return -1;
}

}  // namespace dvi_op
