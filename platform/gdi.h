// Graphics device interface: device contexts over a 32-bit framebuffer (a
// window's client area) or over monochrome bitmaps, solid brushes and pens,
// rectangles, lines, pixels and bit-block transfers. Every operation clips to
// its surface.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/types.h"

HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(std::int16_t style, std::int16_t width, COLORREF colour);
// Monochrome only: planes 1 and bits 1. Rows are padded to 16 bits; `bits`
// (may be null) holds the rows in that layout, leftmost pixel in the top bit.
HBITMAP CreateBitmap(std::int16_t width, std::int16_t height, BYTE planes, BYTE bits_per_pixel,
                     const void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // returns the object it replaced

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

BOOL Rectangle(HDC dc, std::int16_t left, std::int16_t top, std::int16_t right,
               std::int16_t bottom);
DWORD MoveTo(HDC dc, std::int16_t x, std::int16_t y);
BOOL LineTo(HDC dc, std::int16_t x, std::int16_t y);
COLORREF SetPixel(HDC dc, std::int16_t x, std::int16_t y, COLORREF colour);
BOOL BitBlt(HDC dest, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
            HDC source, std::int16_t source_x, std::int16_t source_y, DWORD rop);

COLORREF GetSysColor(std::int16_t index);

// Grey ink (`width` x `height` bytes, top row first, 0 none .. 255 full) in the
// colour of the selected brush, multiplied with the surface: ink darkens what
// lies beneath it, so black text on a coloured box keeps the box's hue at its
// edges. Surfaces only; FALSE for a memory DC.
BOOL MultiplyInk(HDC dc, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                 const BYTE* ink);
// An RGB image (`width` x `height` pixels of 3 bytes, top row first)
// multiplied with the surface, channel by channel: white leaves the surface
// as it is, so a figure's white background lets the page show through and
// its anti-aliased edges darken text and colour beneath them alike. Clipped
// to the surface; surfaces only, FALSE for a memory DC.
BOOL MultiplyImage(HDC dc, std::int16_t x, std::int16_t y, std::int16_t width,
                   std::int16_t height, const BYTE* rgb);

namespace platform {

// A window's client area: 32-bit pixels 0x00RRGGBB, row-major, top row first.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    void resize(int w, int h, std::uint32_t fill);
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A device context drawing on `surface` (the user piece calls this for GetDC
// and BeginPaint). The surface must outlive the context.
HDC create_surface_dc(Surface* surface);
void release_surface_dc(HDC dc);

// System colours as the host sets them (defaults: window white, text black).
void set_sys_color(std::int16_t index, COLORREF colour);

// Pixel value of a COLORREF on a Surface.
std::uint32_t surface_pixel(COLORREF colour);

std::size_t live_gdi_objects();  // brushes, pens, bitmaps and DCs not yet deleted

// Where BitBlt draws, for tests that check where glyphs land: the observer
// sees the destination of every BitBlt call, before clipping. Empty: none.
using BlitObserver =
    std::function<void(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height)>;
void set_blit_observer(BlitObserver observer);

}  // namespace platform
