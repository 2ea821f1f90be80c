// PK file opcodes, and the flag value that marks a character stored as a
// plain bitmap rather than run-length encoded.
#pragma once

#include "core/state.h"

namespace pk_op {

constexpr int32 xxx1 = 240;  // xxx1..xxx4: specials, skipped
constexpr int32 yyy = 244;
constexpr int32 post = 245;
constexpr int32 no_op = 246;
constexpr int32 pre = 247;
constexpr int32 id = 89;  // the identification byte after pre

}  // namespace pk_op

constexpr uint8 bitmap_form = 14;  // dyn_f of a character stored as a bitmap
