// Graphics device interface: device contexts over a window's client area
// (a compact surface) or over monochrome bitmaps, solid brushes and pens,
// rectangles, lines, pixels and bit-block transfers. Every operation clips to
// its surface.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
BOOL MultiplyImage(HDC dc, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                   const BYTE* rgb);

// Dark pages: every pixel of the DC's surface with its HSL lightness L turned
// into 1 - L, hue and saturation kept, so that paper goes dark, ink light and
// a colour stays its colour. Surfaces only; FALSE for a memory DC. A recorder
// is not told: it is a way of showing the page, not a drawing on it.
BOOL InvertLightness(HDC dc);

namespace platform {

// The pixel 0x00RRGGBB with its HSL lightness inverted. Lightness is the mean
// of the largest and smallest channel and the chroma their difference: adding
// 255 - max - min to every channel turns L into 1 - L exactly and keeps the
// chroma and the channels' differences, hence hue and saturation, unchanged.
std::uint32_t lightness_inverted(std::uint32_t pixel);

// A window's client area, read as 0x00RRGGBB pixels, row-major, top row first.
// A page of two colours (today's black and white pages) is kept at one bit per
// pixel; the first drawing that needs a third colour turns the surface into
// 32-bit pixels in place, and an erase of the whole surface makes it compact
// again, unless the drawing since the erase before needed 32 bits (a page of
// grey text or figures is repainted in the form it needs). Only the gdi draws
// on it; everyone else reads pixels or rows.
class Surface {
public:
    enum class Form : std::uint8_t { two_colours, full_colour };

    // Set by resize only.
    int width = 0;
    int height = 0;

    void resize(int w, int h, std::uint32_t fill);
    void fill(std::uint32_t pixel);  // every pixel, in the compact form
    std::uint32_t at(int x, int y) const;
    void set(int x, int y, std::uint32_t pixel);
    // Row y as `width` pixels 0x00RRGGBB, for the hosts and the image writers.
    void convert_row(int y, std::uint32_t* out) const;
    std::vector<std::uint32_t> rgb() const;  // every row, one after another
    // False when width or height were changed by hand since the last resize.
    bool consistent() const;
    // Every pixel through lightness_inverted; the two-colour form maps its
    // two colours and keeps its bits.
    void invert_lightness();

    Form form() const { return form_; }
    // The two-colour form: bit b of a row (leftmost pixel in the top bit of
    // its byte) is colour(b); a colour not yet used is `unused_colour`.
    static constexpr std::uint32_t unused_colour = 0xFFFFFFFFu;
    std::uint32_t colour(int bit) const { return colours_[bit]; }
    std::size_t bit_stride() const { return bit_stride_; }
    const std::uint8_t* bit_row(int y) const { return bits_.data() + bit_offset(y); }
    std::uint8_t* bit_row(int y) { return bits_.data() + bit_offset(y); }
    // The bit that stands for `pixel` (the colour taken if a bit is free), or
    // -1 when both bits stand for other colours. In the full-colour form the
    // bits are still counted: they tell whether the page needs 32 bits.
    int bit_for(std::uint32_t pixel);
    // The full-colour form's row y, for drawing in `pixel`; the surface is
    // turned into that form first if need be.
    std::uint32_t* pixel_row(int y, std::uint32_t pixel);
    // The same for drawing of any colours (blends).
    std::uint32_t* pixel_row(int y);

private:
    std::size_t bit_offset(int y) const {
        return bit_margin + static_cast<std::size_t>(y) * bit_stride_;
    }
    void make_full_colour();
    void fill_pixels(std::uint32_t pixel);

    // Bytes before and after the bit rows, so that a transfer may read and
    // write back unchanged the byte on either side of the row it draws.
    static constexpr std::size_t bit_margin = 8;

    Form form_ = Form::two_colours;
    bool needs_full_colour_ = false;  // since the last erase of the whole surface
    std::uint32_t colours_[2] = {unused_colour, unused_colour};
    std::size_t bit_stride_ = 0;
    std::vector<std::uint8_t> bits_;
    std::vector<std::uint32_t> pixels_;
};

// A page's rows as a one-bit image of its paper, for printers and PDF files:
// a set bit where the pixel is `paper`, a clear bit for ink, leftmost pixel in
// the top bit, `row_bytes()` to a row with the bits past the last pixel set.
// The compact form's bit rows are copied (or inverted) a row at a time; the
// page must outlive the mask and stay as it is while it is read.
class PaperMask {
public:
    PaperMask(const Surface& page, std::uint32_t paper);
    std::size_t row_bytes() const { return row_bytes_; }
    void row(int y, std::uint8_t* out);
    // Every row, one after another, where the surface already holds them so
    // (paper in its 1 bits, rows of whole bytes without padding); else null.
    const std::uint8_t* rows_in_place() const;

private:
    enum class Source : std::uint8_t { bits, inverted_bits, all_paper, all_ink, pixels };
    const Surface& page_;
    std::uint32_t paper_;
    std::size_t row_bytes_;
    Source source_;
    std::vector<std::uint32_t> pixels_;  // a row of the full-colour form
};

// What the next ink stands for: a character of a font, with its text.
struct InkMeaning {
    std::uint32_t font = 0;  // the caller's name for the font; 0: none
    double em_pixels = 1;    // the font's size
    int reference_x = 0;     // the character's reference point, in pixels
    int reference_y = 0;
    int advance_pixels = 0;
    // Inks of one unit, one after another, share its text (an accent and
    // its letter); -1: ink without text.
    int unit = -1;
    std::string_view text;  // UTF-8, valid during the call
};

// A link's areas in pixels, and where it leads: a target of the same file
// (named by DrawingRecorder::target) or a URI.
struct LinkArea {
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    };
    std::vector<Box> boxes;
    std::string target;
    std::string uri;
};

// What a device context draws on its surface, told as it is drawn, for
// devices that keep what a page is made of rather than its pixels (a PDF
// file of glyphs, rules and images), and what the drawing means. Coordinates
// are surface pixels; the pixels are drawn on the surface as well.
class DrawingRecorder {
public:
    virtual ~DrawingRecorder() = default;
    // The 1 bits of a monochrome raster painted in `colour`, its top left
    // pixel at (x, y): `width` x `height` pixels from column `first_bit` of
    // rows `stride` bytes apart, leftmost pixel in the top bit of its byte.
    virtual void ink(int x, int y, int width, int height, const std::uint8_t* bits,
                     std::size_t stride, int first_bit, std::uint32_t colour) = 0;
    // Columns [left, right) of rows [top, bottom) set to `colour`.
    virtual void fill(int left, int top, int right, int bottom, std::uint32_t colour) = 0;
    // The pixels an image or grey ink multiplied with the page left there:
    // an opaque RGB image (3 bytes a pixel, top row first).
    virtual void image(int x, int y, int width, int height, const std::uint8_t* rgb) = 0;
    // Told by whoever draws, not by the gdi.
    virtual void mean(const InkMeaning&) {}
    virtual void link(const LinkArea&) {}
    // A place that links lead to: `y` pixels from the top of the page drawn.
    virtual void target(const std::string& /*name*/, double /*y*/) {}
    // An entry of the document's outline under entry `parent` (0: the top),
    // leading to page `page` (counted from 1) at `y` pixels from its top; its
    // number, for its children. Told once the pages are drawn.
    virtual int outline_entry(int /*parent*/, const std::string& /*title*/, int /*page*/,
                              double /*y*/, bool /*open*/) {
        return 0;
    }
};

// Tells `recorder` (null: nobody) what `dc` draws on its surface from now on.
void record_drawing(HDC dc, DrawingRecorder* recorder);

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
