// The command bytes of DVI pages, which the packets of virtual fonts share.
#pragma once

namespace dvi_command {

constexpr int set1 = 128, set_rule = 132, put1 = 133, put_rule = 137, nop = 138, bop = 139,
              eop = 140, push = 141, pop = 142, right1 = 143, w0 = 147, x0 = 152, down1 = 157,
              y0 = 161, z0 = 166, fnt_num_0 = 171, fnt_num_63 = 234, fnt1 = 235, xxx1 = 239,
              fnt_def1 = 243, pre = 247;
constexpr int rule_bytes = 8;  // a and b

// The group of four commands from first (set1..set4, fnt1..fnt4, ...) holds op.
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
    if (op < set1 || op == nop || op == push || op == pop) return 0;
    if (op == w0 || op == x0 || op == y0 || op == z0) return 0;
    if (op == set_rule || op == put_rule) return rule_bytes;
    for (int first : {set1, put1, right1, w0 + 1, x0 + 1, down1, y0 + 1, z0 + 1}) {
        if (in_group(op, first)) return group_bytes(op, first);
    }
    return -1;
}

}  // namespace dvi_command
