// DVI files built byte by byte from a plan of their pages and postamble.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "support/bytes.h"

namespace test_dvi {

using test_support::Bytes;

// What a hand-made DVI file is built from; the defaults give a well-formed
// file of `pages` empty pages and no fonts.
struct DviPlan {
    int id = 2;
    int pages = 1;
    std::uint32_t num = 25400000;
    std::uint32_t den = 473628672;
    std::uint32_t mag = 1000;
    std::uint32_t max_stack = 5;
    std::vector<std::uint8_t> page_body;    // commands of every page, between bop and eop
    std::vector<std::uint8_t> font_defs;    // postamble font definitions
    bool break_back_chain = false;          // the last page points at a non-bop
    bool loop_back_chain = false;           // the first page points at itself
    std::optional<std::uint32_t> last_bop;  // the postamble's pointer, if not the last page
    bool post_missing = false;              // q points one byte past post
    bool post_post_missing = false;         // the postamble ends in another byte
    int trailer_223s = 4;
};

inline Bytes build_dvi(const DviPlan& plan) {
    Bytes b;
    b.u8(247).u8(plan.id).u32(plan.num).u32(plan.den).u32(plan.mag).u8(0);
    std::int32_t previous = -1;
    for (int page = 0; page < plan.pages; ++page) {
        std::int32_t bop_at = b.size();
        b.u8(139).u32(static_cast<std::uint32_t>(page + 1));
        for (int count = 1; count < 10; ++count) b.u32(0);
        b.u32(static_cast<std::uint32_t>(plan.loop_back_chain && page == 0 ? bop_at : previous));
        for (std::uint8_t byte : plan.page_body) b.u8(byte);
        b.u8(140);
        previous = bop_at;
    }
    std::int32_t post_at = b.size();
    std::uint32_t last_bop = plan.last_bop.value_or(static_cast<std::uint32_t>(previous));
    if (plan.break_back_chain) last_bop = 1;
    b.u8(248).u32(last_bop).u32(plan.num).u32(plan.den).u32(plan.mag);
    b.u32(1000).u32(1000).u16(plan.max_stack).u16(static_cast<std::uint32_t>(plan.pages));
    for (std::uint8_t byte : plan.font_defs) b.u8(byte);
    b.u8(plan.post_post_missing ? 140 : 249);
    b.u32(static_cast<std::uint32_t>(plan.post_missing ? post_at + 1 : post_at)).u8(2);
    b.repeat(223, plan.trailer_223s);
    return b;
}

}  // namespace test_dvi
