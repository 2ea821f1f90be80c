// A PK font: the input is the PK file of a font record. Its directory is read
// and, when that worked, every character is drawn into a client area.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>

#include "core/state.h"
#include "fonts/font_records.h"
#include "fonts/glyphs.h"
#include "fonts/pk_directory.h"
#include "fuzz/fuzz_files.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "support/canvas.h"
#include "support/font_records.h"
#include "support/fresh_start.h"

namespace {

// Builds the record in place inside a zeroed global memory block and returns it unlocked; the
// caller owns the handle.
HGLOBAL new_font_record(const std::string& path) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(font_entry));
    auto* font = new (GlobalLock(handle)) font_entry();
    // 655360 is 10 * 65536, and scaled and design size are equal, so the font is unmagnified;
    // space becomes 109226.
    font->scaled_size = 655360;
    font->design_size = 655360;
    font->space = font->scaled_size / 6;
    font->resolution = 502;
    font->checksum = 0x12345678;  // most files differ: the checksum warning is shown
    std::snprintf(font->font_name, sizeof font->font_name, "cmfuzz");
    std::snprintf(font->font_file_name, sizeof font->font_file_name, "%s", path.c_str());
    clear_chars(font);
    GlobalUnlock(handle);
    return handle;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::HeadlessHost host;
    test_support::start_fresh(host);
    // Counted after the reset but before the canvas and font exist, so whatever they allocate must
    // be gone again by the final check.
    const std::size_t blocks_before = platform::live_blocks();
    {
        test_support::Canvas canvas(850, 1000);
        const fuzz::Scratch scratch;
        const std::string path = scratch.write("input.pk", data, size);
        // The directory reader takes no arguments, so the font and the open file reach it through
        // globals.
        font_list = current_font = raster_font = new_font_record(path);
        pk_file = std::fopen(path.c_str(), "rb");
        if (pk_file != nullptr && read_pk_directory() == 0) {
            for (int c = 0; c < chars_per_font; ++c) {
                // Sixteen characters to a row, 50 apart, with rows 100 apart going up from y 900:
                // code 35 lands at x 170, y 700.
                glyph_x = static_cast<int16>(20 + (c % 16) * 50);
                glyph_y = static_cast<int16>(900 - (c / 16) * 100);
                draw_glyph(static_cast<uint8>(c));
            }
        }
        if (pk_file != nullptr) std::fclose(pk_file);
        // Cleared so that the next input in this process never meets a closed file.
        pk_file = nullptr;
        test_support::free_fonts();
    }
    host.clear_log();
    fuzz::require_no_blocks(platform::live_blocks(), blocks_before);
    return 0;
}
