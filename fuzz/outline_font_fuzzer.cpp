// An outline font file (Type 1, OpenType, anything FreeType may take for
// one): the first byte picks the size (up to some 500 pixels to the em, so
// that glyphs outgrow the records), the second the slant; the rest is the
// file. Its records are filled through FreeType and every character drawn
// one bit per pixel and in grey into a client area.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>

#include "core/state.h"
#include "fonts/font_maps.h"
#include "fonts/font_records.h"
#include "fonts/glyphs.h"
#include "fonts/outline_fonts.h"
#include "fonts/shrunk_glyphs.h"
#include "fuzz/fuzz_files.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "support/canvas.h"
#include "support/font_records.h"
#include "support/fresh_start.h"

namespace {

constexpr std::size_t header_bytes = 2;
constexpr double pixels_per_dvi_unit = 1.0 / 65536;  // a point a pixel

HGLOBAL new_font_record(std::uint8_t size_byte) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(font_entry));
    auto* font = new (GlobalLock(handle)) font_entry();
    font->scaled_size = (1 + 2 * size_byte) << 16;
    font->design_size = 10 << 16;
    font->space = font->scaled_size / 6;
    font->resolution = 502;
    font->density = 72.27;
    std::snprintf(font->font_name, sizeof font->font_name, "fuzz");
    clear_chars(font);
    GlobalUnlock(handle);
    return handle;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < header_bytes) return 0;
    static platform::HeadlessHost host;
    test_support::start_fresh(host);
    const std::size_t blocks_before = platform::live_blocks();
    {
        test_support::Canvas canvas(850, 1000);
        const fuzz::Scratch scratch;
        const std::string path = scratch.write("input.pfb", data + header_bytes, size - header_bytes);
        conv = pixels_per_dvi_unit;
        font_map_entry entry;
        entry.tfm_name = "fuzz";
        entry.slant = (data[1] - 128) / 128.0;
        font_list = current_font = new_font_record(data[0]);
        font_entry* font = lock_font(current_font);
        if (load_outline_file(font, entry, path.c_str())) {
            for (int c = 0; c < chars_per_font; ++c) {
                const auto code = static_cast<uint8>(c);
                glyph_x = static_cast<int16>(20 + (c % 16) * 50);
                glyph_y = static_cast<int16>(900 - (c / 16) * 100);
                draw_glyph(code);
                outline_grey_glyph(font, code);
            }
        }
        GlobalUnlock(current_font);
        test_support::free_fonts();
        forget_outline_fonts();
    }
    host.clear_log();
    fuzz::require_no_blocks(platform::live_blocks(), blocks_before);
    return 0;
}
