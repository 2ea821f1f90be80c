// The GDI's object table, shared by the drawing and transfer code: brushes,
// pens, monochrome bitmaps and device contexts behind 16-bit handles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace platform::gdi {

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0x00000000;

struct MonoBitmap {
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row, a multiple of 2
    std::vector<std::uint8_t> bits;
};

struct DeviceContext {
    Surface* surface = nullptr;  // a window's client area, or null for a memory DC
    HBITMAP bitmap = 0;          // what a memory DC draws on
    HBRUSH brush = 0;
    HPEN pen = 0;
    int x = 0;  // current point
    int y = 0;
    DrawingRecorder* recorder = nullptr;  // surfaces only
};

// Handles of the objects a new DC starts with; never deleted.
HBRUSH stock_brush();
HPEN stock_pen();
HBITMAP stock_bitmap();

// Lookups give null for a bad, deleted or wrong-kind handle.
DeviceContext* find_dc(HDC dc);
MonoBitmap* find_bitmap(HBITMAP bitmap);
const std::uint32_t* find_brush_pixel(HBRUSH brush);  // the brush's surface pixel
const std::uint32_t* find_pen_pixel(HPEN pen);

// What a DC draws on, in surface pixels (monochrome: 0 bits black, 1 bits white).
class Canvas {
public:
    explicit Canvas(DeviceContext* dc);
    bool valid() const { return width_ > 0 && height_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    Surface* surface() const { return surface_; }
    MonoBitmap* bitmap() const { return bitmap_; }
    DrawingRecorder* recorder() const { return recorder_; }

    // Callers keep (x, y) inside the canvas.
    std::uint32_t get(int x, int y) const;
    void put(int x, int y, std::uint32_t pixel);
    // Columns x0..x1-1 of rows y0..y1-1.
    void fill(int x0, int x1, int y0, int y1, std::uint32_t pixel);

private:
    Surface* surface_ = nullptr;
    MonoBitmap* bitmap_ = nullptr;
    DrawingRecorder* recorder_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// A monochrome bitmap stores a colour as the nearer of black and white.
bool is_light(std::uint32_t pixel);

}  // namespace platform::gdi
