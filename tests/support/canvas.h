// A client area with the drawing objects that the paint handler prepares
// around a page, for tests and benchmarks that draw pages themselves.
#pragma once

#include <string>
#include <vector>

#include "core/state.h"
#include "platform/gdi.h"

namespace test_support {

class Canvas {
public:
    Canvas(int width, int height) {
        surface.resize(width, height, platform::surface_pixel(GetSysColor(COLOR_WINDOW)));
        client_width = static_cast<int16>(width);
        client_height = static_cast<int16>(height);
        window_dc = platform::create_surface_dc(&surface);
        memory_dc = CreateCompatibleDC(window_dc);
        glyph_bitmap = CreateBitmap(32, 32, 1, 1, nullptr);
        background_brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        background_pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOW));
        text_brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
        text_pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    }
    ~Canvas() {
        DeleteDC(memory_dc);
        platform::release_surface_dc(window_dc);
        for (HGDIOBJ object :
             {glyph_bitmap, background_brush, background_pen, text_brush, text_pen})
            DeleteObject(object);
        window_dc = memory_dc = 0;
        glyph_bitmap = background_brush = background_pen = text_brush = text_pen = 0;
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool inked(int x, int y) const {
        return surface.at(x, y) == platform::surface_pixel(GetSysColor(COLOR_WINDOWTEXT));
    }
    // Inked pixels as "x,y" strings in row order, for readable failures.
    std::vector<std::string> ink() const {
        std::vector<std::string> out;
        for (int y = 0; y < surface.height; ++y)
            for (int x = 0; x < surface.width; ++x)
                if (inked(x, y)) out.push_back(std::to_string(x) + "," + std::to_string(y));
        return out;
    }

    platform::Surface surface;
};

// The view after the first WM_SIZE of an 8 x 11 inch client, with the DVI
// origin at one-inch margins.
inline void frame_page_at_one_inch_margins() {
    page_width_px = 800;
    page_height_px = 1100;
    x_margin = y_margin = 1.0;
    y_fit = compute_y_fit();
    origin_x = compute_origin_x();
    origin_y = compute_origin_y();
}

}  // namespace test_support
