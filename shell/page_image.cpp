// Whole pages drawn into surfaces of their own, the window's view kept.
#include "shell/page_image.h"

#include <cmath>

#include "core/smoothing.h"
#include "dvi/kept_page_state.h"
#include "dvi/render.h"

namespace {

constexpr double reference_dpi = 100.0;

// The view that drawing a page image changes, kept across it.
struct kept_view {
    kept_page_state page;
    kept<int16> width{client_width}, height{client_height};
    kept<int16> page_width{page_width_px}, page_height{page_height_px};
    kept<int32> x{origin_x}, y{origin_y};
    kept<HDC> memory{memory_dc};
    kept<HBITMAP> bitmap{glyph_bitmap};
    kept<bool> smooth{smooth_text};
};

int16 pixels_for(double inches) {
    return static_cast<int16>(std::lround(inches * page_image_dpi()));
}

}  // namespace

// At a Size the paper has the window's inches: 100 pixels to the inch at the
// reference resolution. A resolution of the paper's own (600 dpi for a
// printer) has its true dots per inch, as conv draws them, so that the page
// image is the printer's grid.
double page_image_dpi() {
    if (drawing_at_a_size()) return reference_dpi * font_resolution / reference_resolution;
    return font_resolution / fifths_per_dpi;
}

bool render_page_image(int16 index, const paper_size& paper, platform::Surface& out,
                       platform::DrawingRecorder* recorder) {
    if (document_open == 0 || index < 0 || index >= page_count) return false;
    const kept_view kept;
    // Paper takes one bit per pixel: grey glyphs would come out as black
    // blots, and at the printer's resolution they are not wanted.
    smooth_text = false;
    // The page's bop erases the whole surface: one of the right size already
    // (the page before) is not filled twice.
    const int16 width = pixels_for(paper.width_inches), height = pixels_for(paper.height_inches);
    if (out.width != width || out.height != height || !out.consistent() ||
        !page_erases_client(page_table[index]))
        out.resize(width, height, platform::surface_pixel(GetSysColor(COLOR_WINDOW)));
    client_width = page_width_px = static_cast<int16>(out.width);
    client_height = page_height_px = static_cast<int16>(out.height);
    origin_x = origin_y = pixels_for(tex_origin_inches);
    window_dc = platform::create_surface_dc(&out);
    platform::record_drawing(window_dc, recorder);
    memory_dc = CreateCompatibleDC(window_dc);
    glyph_bitmap = CreateBitmap(32, 32, 1, 1, nullptr);
    const bool drawn = render_page(index) == 0;
    DeleteDC(memory_dc);
    DeleteObject(glyph_bitmap);
    platform::release_surface_dc(window_dc);
    return drawn;
}
