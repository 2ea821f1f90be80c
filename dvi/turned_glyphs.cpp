// Sampling, for every page pixel that the turned raster's box touches, the
// raster pixel under its centre: nearest-neighbour of the inverse map. With
// smooth text on, a glyph turned by another angle is sampled at four by four
// points per pixel and drawn in grey levels of the share of them inked.
#include "dvi/turned_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/smoothing.h"
#include "dvi/links.h"
#include "dvi/scaled_fonts.h"
#include "dvi/transforms.h"
#include "fonts/font_records.h"
#include "fonts/glyphs.h"
#include "fonts/outline_fonts.h"
#include "fonts/shrunk_glyphs.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

namespace {

constexpr int samples_per_axis = 4;  // for grey levels of a resampled glyph
constexpr int full_ink = 255;
constexpr int bits_per_word = 32;

// A raster to sample: one-bit rows of big-endian words, or grey ink.
struct raster_view {
    const uint8* bits = nullptr;
    const uint8* grey = nullptr;
    int width = 0, height = 0, x_offset = 0, y_offset = 0;

    int ink(int i, int j) const {
        if (i < 0 || j < 0 || i >= width || j >= height) return 0;
        if (grey != nullptr) return grey[static_cast<std::size_t>(j) * width + i];
        const std::size_t row_bytes = static_cast<std::size_t>(raster_words_per_row(width)) * 4;
        return (bits[j * row_bytes + i / 8] >> (7 - i % 8)) & 1 ? full_ink : 0;
    }
};

enum class sampling { one_bit, grey_nearest, grey_area };

// A box of page pixels in window columns and rows, cut to the client area.
struct client_box {
    int32 left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return left >= right || top >= bottom; }
};

// Rows of the page's vv terms are window rows this far down.
double row_shift() {
    return static_cast<double>(client_height) - page_height_px;
}

client_box cut_to_client(double left, double top, double right, double bottom) {
    client_box b;
    b.left = static_cast<int32>(std::clamp(std::floor(left), 0.0, double(client_width)));
    b.right = static_cast<int32>(std::clamp(std::ceil(right), 0.0, double(client_width)));
    b.top = static_cast<int32>(std::clamp(std::floor(top), 0.0, double(client_height)));
    b.bottom = static_cast<int32>(std::clamp(std::ceil(bottom), 0.0, double(client_height)));
    return b;
}

struct inverse_map {
    double a[2][2];
    explicit inverse_map(const double m[2][2]) {
        const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
        a[0][0] = m[1][1] / det, a[0][1] = -m[0][1] / det;
        a[1][0] = -m[1][0] / det, a[1][1] = m[0][0] / det;
    }
    void apply(double x, double y, double* u, double* w) const {
        *u = a[0][0] * x + a[0][1] * y;
        *w = a[1][0] * x + a[1][1] * y;
    }
};

// The window box that the raster covers with its reference point at window
// point (rx, ry) under the map m (raster pixels to page pixels).
client_box covered_box(const raster_view& r, const double m[2][2], double rx, double ry) {
    const double xs[2] = {-double(r.x_offset), double(r.width - r.x_offset)};
    const double ys[2] = {-double(r.y_offset) - 1, double(r.height - r.y_offset - 1)};
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (double x : xs)
        for (double y : ys) {
            const double px = m[0][0] * x + m[0][1] * y, py = m[1][0] * x + m[1][1] * y;
            left = std::min(left, px), right = std::max(right, px);
            top = std::min(top, py), bottom = std::max(bottom, py);
        }
    return cut_to_client(rx + left, ry + top, rx + right, ry + bottom);
}

int sample(const raster_view& r, const inverse_map& inv, double x, double y) {
    double u, w;
    inv.apply(x, y, &u, &w);
    return r.ink(static_cast<int>(std::floor(u + r.x_offset)),
                 static_cast<int>(std::floor(w + r.y_offset + 1)));
}

// Ink of the window pixel (column, row) of the box, (rx, ry) the reference point.
int pixel_ink(const raster_view& r, const inverse_map& inv, sampling how, double x, double y) {
    if (how != sampling::grey_area) return sample(r, inv, x + 0.5, y + 0.5);
    int inked = 0;
    for (int j = 0; j < samples_per_axis; ++j)
        for (int i = 0; i < samples_per_axis; ++i)
            if (sample(r, inv, x + (i + 0.5) / samples_per_axis, y + (j + 0.5) / samples_per_axis))
                ++inked;
    return coverage_ink(inked, samples_per_axis);
}

void blit_one_bit(const client_box& b, const std::vector<uint8>& bits, int words) {
    const auto width = static_cast<int16>(words * bits_per_word);
    const auto height = static_cast<int16>(b.bottom - b.top);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, bits.data());
    SelectObject(memory_dc, bitmap);
    BitBlt(window_dc, static_cast<int16>(b.left), static_cast<int16>(b.top), width, height,
           memory_dc, 0, 0, ROP_BRUSH_WHERE_SOURCE);
    SelectObject(memory_dc, glyph_bitmap);
    DeleteObject(bitmap);
}

void draw_resampled(const raster_view& r, const double m[2][2], double rx, double ry,
                    sampling how) {
    const client_box b = covered_box(r, m, rx, ry);
    if (b.empty()) return;
    const inverse_map inv(m);
    const int width = b.right - b.left, height = b.bottom - b.top;
    const int words = raster_words_per_row(width);
    std::vector<uint8> out(how == sampling::one_bit ? static_cast<std::size_t>(words) * 4 * height
                                                    : static_cast<std::size_t>(width) * height);
    bool inked = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int ink = pixel_ink(r, inv, how, b.left + x - rx, b.top + y - ry);
            if (ink == 0) continue;
            inked = true;
            if (how == sampling::one_bit)
                out[static_cast<std::size_t>(y) * words * 4 + x / 8] |=
                    static_cast<uint8>(0x80 >> (x % 8));
            else
                out[static_cast<std::size_t>(y) * width + x] = static_cast<uint8>(ink);
        }
    if (!inked) return;
    SelectObject(window_dc, text_brush);
    if (how == sampling::one_bit)
        blit_one_bit(b, out, words);
    else
        MultiplyInk(window_dc, static_cast<int16>(b.left), static_cast<int16>(b.top),
                    static_cast<int16>(width), static_cast<int16>(height), out.data());
    note_rule_box(static_cast<int16>(b.left), static_cast<int16>(b.top), static_cast<int16>(width),
                  static_cast<int16>(height));
}

// Character c of current_font through the map, its rasters scaled by
// raster_scale first (the font was not found at the size wanted).
void draw_char(uint8 c, double raster_scale) {
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return;
    char_entry& ce = glyph_record(font, c);
    if (ce.width == 0 || ce.height == 0) {
        GlobalUnlock(current_font);
        return;
    }
    if (ce.raster == 0) load_glyph(c);
    const pixel_map& map = grid_to_page();
    double m[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) m[i][j] = map.a[i][j] * raster_scale;
    const bool exact = map.exact && raster_scale == 1;
    double px, py;
    page_position(hh, vv, &px, &py);
    const double rx = std::floor(px + rounding_addend);
    const double ry = std::floor(py + rounding_addend) + row_shift();

    const int16 k = smooth_factor_for(font_resolution);
    const shrunk_glyph* grey = k != 0 && exact ? find_shrunk_glyph(c, k) : nullptr;
    raster_view r;
    if (grey != nullptr && !grey->one_bit) {
        r.grey = grey->ink.data();
        r.width = grey->width, r.height = grey->height;
        r.x_offset = grey->x_offset, r.y_offset = grey->y_offset;
        draw_resampled(r, m, rx, ry, sampling::grey_nearest);
    } else if (ce.raster != 0) {
        r.bits = static_cast<const uint8*>(GlobalLock(ce.raster));
        r.width = ce.width, r.height = ce.height;
        r.x_offset = ce.x_offset, r.y_offset = ce.y_offset;
        if (r.bits != nullptr)
            draw_resampled(r, m, rx, ry,
                           k != 0 && !exact ? sampling::grey_area : sampling::one_bit);
        GlobalUnlock(ce.raster);
    }
    GlobalUnlock(current_font);
}

}  // namespace

int32 set_turned_char(uint8 c, bool draw) {
    const HGLOBAL font = current_font;
    font_entry* entry = lock_font(font);
    if (entry == nullptr) return 0;
    const bool has_pixels = entry->hppp != 0;
    const int32 tfm_width = entry->chars[c].tfm_width;
    int32 advance = entry->chars[c].pixel_advance;
    GlobalUnlock(font);

    // Inside a scaled box: the font at that size, its own advances when its
    // rasters are drawn as they are, else the advance on the grid.
    const double scale = glyph_scale();
    scaled_font drawn{font, 1};
    if (scale != 1 && has_pixels) drawn = font_at_scale(font, scale);
    if (scale != 1 && !has_pixels) drawn.raster_scale = scale;
    if (drawn.font != font && drawn.raster_scale == 1) {
        if (const font_entry* scaled = lock_font(drawn.font)) {
            advance = scaled->chars[c].pixel_advance;
            GlobalUnlock(drawn.font);
        }
    } else if (scale != 1) {
        advance = grid_x().step_of(tfm_width);
    }
    if (draw && has_pixels && window_dc != 0) {
        current_font = drawn.font;
        draw_char(c, drawn.raster_scale);
        current_font = font;
    }
    return advance;
}

void draw_turned_rule(int32 left, int32 bottom, int32 width, int32 height) {
    if (window_dc == 0) return;
    // The rectangle's corners on the page, and its window box.
    const double xs[2] = {double(left), double(left) + width};
    const double ys[2] = {double(bottom) - height, double(bottom)};
    double corner_x[4], corner_y[4];
    for (int i = 0; i < 4; ++i) {
        page_position(xs[i & 1], ys[i >> 1], &corner_x[i], &corner_y[i]);
        corner_y[i] += row_shift();
    }
    const client_box b = cut_to_client(
        *std::min_element(corner_x, corner_x + 4), *std::min_element(corner_y, corner_y + 4),
        *std::max_element(corner_x, corner_x + 4), *std::max_element(corner_y, corner_y + 4));
    if (b.empty()) return;
    // Each window row's span of pixel centres inside the rectangle, found
    // through the inverse map in grid pixels relative to the first corner.
    const inverse_map inv(grid_to_page().a);
    SelectObject(window_dc, text_brush);
    SelectObject(window_dc, text_pen);
    for (int32 y = b.top; y < b.bottom; ++y) {
        int32 span_start = -1;
        for (int32 x = b.left; x <= b.right; ++x) {
            bool inside = false;
            if (x < b.right) {
                double u, w;
                inv.apply(x + 0.5 - corner_x[0], y + 0.5 - corner_y[0], &u, &w);
                inside = u >= 0 && u < width && w >= 0 && w < height;
            }
            if (inside && span_start < 0) span_start = x;
            if (!inside && span_start >= 0) {
                Rectangle(window_dc, static_cast<int16>(span_start), static_cast<int16>(y),
                          static_cast<int16>(x), static_cast<int16>(y + 1));
                span_start = -1;
            }
        }
    }
    note_rule_box(static_cast<int16>(b.left), static_cast<int16>(b.top),
                  static_cast<int16>(b.right - b.left), static_cast<int16>(b.bottom - b.top));
}
