// Font records made by hand, as font definition would make them, and their
// release at the end of a test.
#pragma once

#include <cstdint>
#include <new>

#include "core/state.h"
#include "fonts/font_records.h"
#include "platform/kernel.h"

namespace test_support {

// A font record in a movable block, put at the head of font_list.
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

}  // namespace test_support
