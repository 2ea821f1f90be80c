// Rectangles, lines and single pixels, clipped to the device context's canvas.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/objects.h"

using namespace platform::gdi;

namespace {

// A half-open range of columns or rows. One whose begin is not below its end covers nothing, and
// Canvas::fill draws nothing for it.
struct Span {
    int begin = 0;
    int end = 0;  // one past the last
    bool empty() const { return begin >= end; }
};

// A range wholly outside comes back inverted, not as an error: clip(-5, -2, 100) gives {0, -2}.
// Callers pass it on untested because Canvas::fill returns at once for it.
Span clip(int begin, int end, int limit) {
    return {std::max(begin, 0), std::min(end, limit)};
}

bool inside(const Canvas& canvas, int x, int y) {
    return x >= 0 && y >= 0 && x < canvas.width() && y < canvas.height();
}

void fill_area(Canvas& canvas, Span columns, Span rows, std::uint32_t pixel) {
    columns = clip(columns.begin, columns.end, canvas.width());
    rows = clip(rows.begin, rows.end, canvas.height());
    canvas.fill(columns.begin, columns.end, rows.begin, rows.end, pixel);
}

// Every pixel from (x0, y0) towards (x1, y1), the end point left out.
void draw_line(Canvas& canvas, int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    if (y0 == y1) {
        // Going left, the span is shifted by one so that the start is drawn and the end is not:
        // from 5 to 2 it is {3, 6}, columns 3 to 5. Equal points give an empty span.
        const Span columns = x0 <= x1 ? Span{x0, x1} : Span{x1 + 1, x0 + 1};
        fill_area(canvas, columns, {y0, y0 + 1}, pixel);
        return;
    }
    if (x0 == x1) {
        const Span rows = y0 <= y1 ? Span{y0, y1} : Span{y1 + 1, y0 + 1};
        fill_area(canvas, {x0, x0 + 1}, rows, pixel);
        return;
    }
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int step_x = x0 < x1 ? 1 : -1;
    const int step_y = y0 < y1 ? 1 : -1;
    // Bresenham's method with dy kept negative; one pass may step in both axes. From (0, 0) to (4,
    // 2), dx is 4, dy is -2 and error starts at 2, which draws (0, 0), (1, 1), (2, 1) and (3, 2).
    int error = dx + dy;
    int x = x0;
    int y = y0;
    while (x != x1 || y != y1) {
        // Tested pixel by pixel, so a line that starts off the canvas still enters it at the
        // pixels the full line would have. Canvas::put indexes a bitmap's bytes without a bounds
        // check.
        if (inside(canvas, x, y)) canvas.put(x, y, pixel);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += step_x;
        }
        if (twice <= dx) {
            error += dx;
            y += step_y;
        }
    }
}

}  // namespace

BOOL Rectangle(HDC handle, std::int16_t left, std::int16_t top, std::int16_t right,
               std::int16_t bottom) {
    DeviceContext* dc = find_dc(handle);
    if (!dc) return FALSE;
    Canvas canvas(dc);
    // The corners may come in either order; after sorting, r and b are one past the last column
    // and row.
    int l = std::min<int>(left, right);
    int r = std::max<int>(left, right);
    int t = std::min<int>(top, bottom);
    int b = std::max<int>(top, bottom);
    if (l == r || t == b) return TRUE;
    if (!canvas.valid()) return TRUE;
    if (const std::uint32_t* brush = find_brush_pixel(dc->brush)) {
        fill_area(canvas, {l, r}, {t, b}, *brush);
    }
    // Drawn after the brush, since the fill also covers the border pixels.
    if (const std::uint32_t* pen = find_pen_pixel(dc->pen)) {
        fill_area(canvas, {l, r}, {t, t + 1}, *pen);
        fill_area(canvas, {l, r}, {b - 1, b}, *pen);
        fill_area(canvas, {l, l + 1}, {t, b}, *pen);
        fill_area(canvas, {r - 1, r}, {t, b}, *pen);
    }
    return TRUE;
}

DWORD MoveTo(HDC handle, std::int16_t x, std::int16_t y) {
    DeviceContext* dc = find_dc(handle);
    if (!dc) return 0;
    const auto previous =
        static_cast<DWORD>(MAKELONG(static_cast<WORD>(dc->x), static_cast<WORD>(dc->y)));
    dc->x = x;
    dc->y = y;
    return previous;
}

BOOL LineTo(HDC handle, std::int16_t x, std::int16_t y) {
    DeviceContext* dc = find_dc(handle);
    if (!dc) return FALSE;
    Canvas canvas(dc);
    const std::uint32_t* pen = find_pen_pixel(dc->pen);
    // The current position moves to the end point even when nothing can be drawn, so a chain of
    // LineTo calls stays connected.
    if (canvas.valid() && pen) draw_line(canvas, dc->x, dc->y, x, y, *pen);
    dc->x = x;
    dc->y = y;
    return TRUE;
}

COLORREF SetPixel(HDC handle, std::int16_t x, std::int16_t y, COLORREF colour) {
    constexpr COLORREF kFailed = 0xFFFFFFFF;
    // An unknown handle gives a null context, which Canvas accepts; the validity test below then
    // rejects it.
    Canvas canvas(find_dc(handle));
    if (!canvas.valid() || !inside(canvas, x, y)) return kFailed;
    canvas.put(x, y, platform::surface_pixel(colour));
    // The colour that was really set: a monochrome canvas only has black and white.
    const std::uint32_t set = canvas.get(x, y);
    return RGB(static_cast<BYTE>(set >> 16), static_cast<BYTE>(set >> 8), static_cast<BYTE>(set));
}
