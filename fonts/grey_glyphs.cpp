// Grey glyphs go through the same reference point as the one-bit ones: the
// shrunk glyph's reference pixel lands where the one-bit glyph's does.
#include "fonts/grey_glyphs.h"

#include <cstdint>

#include "core/smoothing.h"
#include "fonts/font_records.h"
#include "fonts/shrunk_glyphs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

bool draw_grey_glyph(uint8 c) {
    const int16 k = smooth_factor_for(font_resolution);
    if (k == 0) return false;
    // A font without a PK file at this Size draws nothing in either way.
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return false;
    const bool has_pixels = font->hppp != 0;
    GlobalUnlock(current_font);
    if (!has_pixels) return false;
    const shrunk_glyph* glyph = find_shrunk_glyph(c, k);
    if (glyph == nullptr) return false;
    if (glyph->width == 0 || glyph->height == 0) return true;
    // The top left pixel; a glyph wholly outside the client area is not
    // drawn, so the 16-bit coordinates below never wrap.
    const std::int64_t left = static_cast<std::int64_t>(glyph_x) - glyph->x_offset;
    const std::int64_t top =
        static_cast<std::int64_t>(client_height) - glyph_y - glyph->y_offset - 1;
    if (left >= client_width || left + glyph->width <= 0 || top >= client_height ||
        top + glyph->height <= 0)
        return true;
    SelectObject(window_dc, text_brush);
    MultiplyInk(window_dc, static_cast<int16>(left), static_cast<int16>(top), glyph->width,
                glyph->height, glyph->ink.data());
    return true;
}
