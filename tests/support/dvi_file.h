// Small helpers for tests: DVI files built byte by byte, and a client area with
// the drawing objects that the paint handler would prepare around a page.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "fonts/font_records.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "support/bytes.h"
#include "support/canvas.h"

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

// A directory of this test process's own (test processes run in parallel),
// removed when the process ends.
inline const std::string& test_dir() {
    struct Directory {
        Directory() : path(::testing::TempDir() + "foliovue-" + std::to_string(::getpid()) + "/") {
            std::filesystem::create_directories(path);
        }
        ~Directory() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static Directory directory;
    return directory.path;
}

// Writes `data` to `name` (which may hold directories) under test_dir().
inline std::string write_file(const std::string& name, const std::vector<std::uint8_t>& data) {
    std::filesystem::path path = test_dir() + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    return path.string();
}

// An unnamed file holding `data`, positioned at its start.
inline std::FILE* memory_stream(const std::vector<std::uint8_t>& data) {
    std::FILE* f = std::tmpfile();
    std::fwrite(data.data(), 1, data.size(), f);
    std::rewind(f);
    return f;
}

// A font record in a movable block, as font definition makes them.
inline HGLOBAL new_font(std::int32_t number, std::int32_t space, std::int32_t hppp = 0) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(font_entry));
    auto* font = new (GlobalLock(handle)) font_entry();
    font->font_number = number;
    font->space = space;
    font->hppp = hppp;
    font->next = font_list;
    GlobalUnlock(handle);
    font_list = handle;
    return handle;
}

// Frees every font record of font_list and the rasters they hold.
inline void free_fonts() {
    for (HGLOBAL font = font_list; font != 0;) {
        auto* entry = static_cast<font_entry*>(GlobalLock(font));
        HGLOBAL next = entry->next;
        for (char_entry& ce : entry->chars)
            if (ce.raster) GlobalFree(ce.raster);
        GlobalUnlock(font);
        GlobalFree(font);
        font = next;
    }
    font_list = current_font = raster_font = 0;
}

// A client area of `width` x `height` with the objects of a paint.
using test_support::Canvas;

}  // namespace test_dvi
