#include "platform/image/glyph_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

constexpr double points_per_inch = 72.0;
constexpr std::uint32_t white = 0x00FFFFFFu;
constexpr std::size_t rgb_bytes = 3;
// Glyph rasters lie a quarter pixel right of and below their pixels' corner: a raster edge on a
// pixel edge is drawn on either side of it by renderers as the rounding of its position falls
// (poppler does both).
constexpr double raster_nudge = 0.25;
// Images lie a hundredth of a pixel inside their pixels: poppler draws an
// image to the pixel after its right and bottom edges (so that images side by
// side leave no gap), a column and row too many for one on pixel edges, and
// renderers that take each pixel's centre still find the same pixels.
constexpr double image_inset = 0.001;

double channel(std::uint32_t pixel, int shift) {
    return static_cast<double>((pixel >> shift) & 0xFFu) / 255.0;
}

void set_colour(cairo_t* cr, std::uint32_t pixel) {
    cairo_set_source_rgb(cr, channel(pixel, 16), channel(pixel, 8), channel(pixel, 0));
}

std::uint8_t reversed(std::uint8_t byte) {
    byte = static_cast<std::uint8_t>((byte & 0xF0) >> 4 | (byte & 0x0F) << 4);
    byte = static_cast<std::uint8_t>((byte & 0xCC) >> 2 | (byte & 0x33) << 2);
    return static_cast<std::uint8_t>((byte & 0xAA) >> 1 | (byte & 0x55) << 1);
}

// `width` pixels of a row from pixel `first_bit`, in whole bytes from the
// top bit; the bits past the last pixel clear.
void extract_row(const std::uint8_t* row, int first_bit, int width, std::uint8_t* out) {
    const int whole = first_bit / 8, shift = first_bit % 8;
    const int bytes = (width + 7) / 8;
    const int source_bytes = (first_bit + width + 7) / 8 - whole;
    row += whole;
    for (int k = 0; k < bytes; ++k) {
        unsigned value = static_cast<unsigned>(row[k]) << shift;
        if (shift > 0 && k + 1 < source_bytes) value |= row[k + 1] >> (8 - shift);
        out[k] = static_cast<std::uint8_t>(value);
    }
    if (width % 8 != 0) out[bytes - 1] &= static_cast<std::uint8_t>(0xFFu << (8 - width % 8));
}

// A raster's rows cut to its ink, from its first inked column, in whole
// bytes (leftmost pixel in the top bit); no width when it has no ink.
struct InkRows {
    int left = 0, top = 0, width = 0, height = 0;
    std::size_t row_bytes = 0;
    std::vector<std::uint8_t> rows;
    std::vector<std::uint8_t> whole;  // the uncut rows, from their first pixel

    void cut(int full_width, int full_height, const std::uint8_t* bits, std::size_t stride,
             int first_bit) {
        const auto full_bytes = static_cast<std::size_t>((full_width + 7) / 8);
        whole.resize(full_bytes * static_cast<std::size_t>(full_height));
        std::vector<std::uint8_t> columns(full_bytes, 0);  // every row's bits or'ed
        int y0 = full_height, y1 = -1;
        for (int y = 0; y < full_height; ++y) {
            std::uint8_t* row = whole.data() + static_cast<std::size_t>(y) * full_bytes;
            extract_row(bits + static_cast<std::size_t>(y) * stride, first_bit, full_width, row);
            std::uint8_t any = 0;
            for (std::size_t k = 0; k < full_bytes; ++k) {
                columns[k] |= row[k];
                any |= row[k];
            }
            if (any != 0) {
                y0 = std::min(y0, y);
                y1 = y;
            }
        }
        rows.clear();
        if (y1 < 0) {
            left = top = width = height = 0;
            row_bytes = 0;
            return;
        }
        std::size_t first = 0, last = full_bytes - 1;
        while (columns[first] == 0) ++first;
        while (columns[last] == 0) --last;
        left = static_cast<int>(first) * 8 + std::countl_zero(columns[first]);
        const int right = static_cast<int>(last) * 8 + 7 - std::countr_zero(columns[last]);
        top = y0;
        width = right - left + 1;
        height = y1 - y0 + 1;
        row_bytes = (static_cast<std::size_t>(width) + 7) / 8;
        rows.resize(row_bytes * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            extract_row(whole.data() + static_cast<std::size_t>(y0 + y) * full_bytes, left, width,
                        rows.data() + static_cast<std::size_t>(y) * row_bytes);
    }
};

// A glyph: its raster (cairo's one-bit form) where it lies from the
// reference point, and its advance, in pixels.
struct Glyph {
    cairo_surface_t* raster = nullptr;
    int dx = 0, dy = 0;
    int advance = 0;
};

// A font of the caller, as a cairo user font of its glyphs, which cairo
// writes as a Type 3 font with the glyphs the file uses.
struct Font {
    cairo_font_face_t* face = nullptr;
    double em = 1;  // pixels
    std::vector<Glyph> glyphs;
    std::unordered_map<std::string, unsigned long> index;  // by raster and place
    bool size_glyph_due = false;                           // glyph 0 not yet shown

    ~Font() {
        for (Glyph& glyph : glyphs) cairo_surface_destroy(glyph.raster);
        cairo_font_face_destroy(face);
    }
};

const cairo_user_data_key_t font_key{};

// Glyph space is the em; the raster is drawn in pixels.
cairo_status_t render_glyph(cairo_scaled_font_t* scaled, unsigned long index, cairo_t* cr,
                            cairo_text_extents_t* extents) {
    const auto* font = static_cast<const Font*>(
        cairo_font_face_get_user_data(cairo_scaled_font_get_font_face(scaled), &font_key));
    if (font == nullptr || index >= font->glyphs.size()) return CAIRO_STATUS_USER_FONT_ERROR;
    const Glyph& glyph = font->glyphs[index];
    cairo_scale(cr, 1.0 / font->em, 1.0 / font->em);
    if (glyph.raster != nullptr) cairo_mask_surface(cr, glyph.raster, glyph.dx, glyph.dy);
    extents->x_advance = glyph.advance / font->em;
    return CAIRO_STATUS_SUCCESS;
}

// cairo guesses the ink of a run of glyphs from the font's extents and
// clips the run to its guess: the extents must hold the largest glyph (big
// delimiters are some ems tall, a raster may lie far from its reference).
constexpr double font_reach_ems = 16;

cairo_status_t init_font(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
    extents->ascent = extents->descent = extents->height = font_reach_ems;
    extents->max_x_advance = font_reach_ems;
    return CAIRO_STATUS_SUCCESS;
}

// Text extractors guess a Type 3 font's size from its first character's
// width, taken as that of an average letter (poppler's: half an em): every
// font's first character is an empty one of that width, shown once.
constexpr double size_glyph_width = 0.5;

// The glyphs shown next, in one call: one font, one colour, and the text of
// their clusters.
struct Run {
    Font* font = nullptr;
    std::uint32_t colour = 0;
    std::vector<cairo_glyph_t> glyphs;
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
    int last_unit = -1;
};

// Attributes of cairo's tags and outline quote their strings in '...'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

struct GlyphPdf::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    double scale = 1;  // points per pixel
    double height_points = 0;
    bool page_drawn = false;  // anything on the page besides its paper
    InkMeaning meaning;
    std::string meaning_text;
    int unit_with_text = -1;  // the last unit whose text went out
    std::unordered_map<std::uint32_t, std::unique_ptr<Font>> fonts;
    Run run;
    InkRows ink_rows;  // of the glyph being looked up

    Font& font_of(const InkMeaning& m) {
        std::unique_ptr<Font>& font = fonts[m.font];
        if (!font) {
            font = std::make_unique<Font>();
            font->em = m.em_pixels > 0 ? m.em_pixels : 1;
            font->face = cairo_user_font_face_create();
            cairo_user_font_face_set_init_func(font->face, init_font);
            cairo_user_font_face_set_render_glyph_func(font->face, render_glyph);
            cairo_font_face_set_user_data(font->face, &font_key, font.get(), nullptr);
            font->glyphs.push_back(
                {nullptr, 0, 0, static_cast<int>(std::lround(font->em * size_glyph_width))});
            font->size_glyph_due = true;
        }
        return *font;
    }

    // The glyph of a raster drawn at (dx, dy) from the reference point, made
    // the first time it is drawn: the raster cut to its ink, which is the key.
    unsigned long glyph_of(Font& font, int dx, int dy, const InkRows& ink) {
        const int header[] = {dx + ink.left, dy + ink.top, meaning.advance_pixels, ink.width,
                              ink.height};
        std::string name(reinterpret_cast<const char*>(header), sizeof header);
        name.append(ink.rows.begin(), ink.rows.end());
        const auto found = font.index.find(name);
        if (found != font.index.end()) return found->second;
        cairo_surface_t* raster = nullptr;
        if (ink.width > 0) {
            raster = cairo_image_surface_create(CAIRO_FORMAT_A1, ink.width, ink.height);
            cairo_surface_flush(raster);
            unsigned char* data = cairo_image_surface_get_data(raster);
            const int stride = cairo_image_surface_get_stride(raster);
            for (int y = 0; y < ink.height && data != nullptr; ++y) {
                unsigned char* out = data + static_cast<std::size_t>(y) * stride;
                std::memset(out, 0, static_cast<std::size_t>(stride));
                const std::uint8_t* in =
                    ink.rows.data() + static_cast<std::size_t>(y) * ink.row_bytes;
                // cairo keeps a row's first pixel in the lowest bit of a
                // little-endian word, the highest of a big-endian one.
                for (std::size_t k = 0; k < ink.row_bytes; ++k)
                    out[k] = std::endian::native == std::endian::little ? reversed(in[k]) : in[k];
            }
            cairo_surface_mark_dirty(raster);
        }
        const unsigned long index = font.glyphs.size();
        font.glyphs.push_back({raster, dx + ink.left, dy + ink.top, meaning.advance_pixels});
        font.index.emplace(std::move(name), index);
        return index;
    }

    void flush() {
        if (run.glyphs.empty()) return;
        cairo_set_font_face(cr, run.font->face);
        cairo_set_font_size(cr, run.font->em);
        set_colour(cr, run.colour);
        cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()),
                               run.glyphs.data(), static_cast<int>(run.glyphs.size()),
                               run.clusters.data(), static_cast<int>(run.clusters.size()),
                               cairo_text_cluster_flags_t{});
        run.glyphs.clear();
        run.utf8.clear();
        run.clusters.clear();
        run.last_unit = -1;
    }
};

GlyphPdf::GlyphPdf(const std::string& path, double width_inches, double height_inches, double dpi)
    : impl_(std::make_unique<Impl>()) {
    Impl& pdf = *impl_;
    pdf.height_points = height_inches * points_per_inch;
    pdf.surface =
        cairo_pdf_surface_create(path.c_str(), width_inches * points_per_inch, pdf.height_points);
    // Whatever cairo cannot write as it is drawn is drawn at the page's own
    // resolution, not at cairo's 300 dpi.
    cairo_surface_set_fallback_resolution(pdf.surface, dpi, dpi);
    cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_CREATOR, "Foliovue");
    pdf.cr = cairo_create(pdf.surface);
    pdf.scale = dpi > 0 ? points_per_inch / dpi : 1;
    cairo_scale(pdf.cr, pdf.scale, pdf.scale);
    // Advances rounded to whole points would move every glyph after the
    // first of a run off its pixel.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(pdf.cr, options);
    cairo_font_options_destroy(options);
}

GlyphPdf::~GlyphPdf() {
    cairo_destroy(impl_->cr);
    cairo_surface_destroy(impl_->surface);
}

void GlyphPdf::mean(const InkMeaning& meaning) {
    impl_->meaning = meaning;
    impl_->meaning_text.assign(meaning.text);
    impl_->meaning.text = impl_->meaning_text;
}

void GlyphPdf::ink(int x, int y, int width, int height, const std::uint8_t* bits,
                   std::size_t stride, int first_bit, std::uint32_t colour) {
    Impl& pdf = *impl_;
    if (width <= 0 || height <= 0 || bits == nullptr) return;
    pdf.page_drawn = true;
    const InkMeaning& m = pdf.meaning;
    Font& font = pdf.font_of(m);
    if (pdf.run.font != &font || pdf.run.colour != (colour & white)) {
        pdf.flush();
        pdf.run.font = &font;
        pdf.run.colour = colour & white;
    }
    if (font.size_glyph_due) {
        pdf.run.glyphs.push_back({0, m.reference_x + raster_nudge, m.reference_y + raster_nudge});
        pdf.run.clusters.push_back({0, 1});
        pdf.run.last_unit = -1;
        font.size_glyph_due = false;
    }
    pdf.ink_rows.cut(width, height, bits, stride, first_bit);
    const unsigned long index =
        pdf.glyph_of(font, x - m.reference_x, y - m.reference_y, pdf.ink_rows);
    pdf.run.glyphs.push_back({index, m.reference_x + raster_nudge, m.reference_y + raster_nudge});
    if (m.unit >= 0 && m.unit == pdf.run.last_unit) {
        ++pdf.run.clusters.back().num_glyphs;
        return;
    }
    // A unit whose text went out with its first glyphs adds none.
    const bool with_text = m.unit >= 0 && m.unit != pdf.unit_with_text;
    const int bytes = with_text ? static_cast<int>(m.text.size()) : 0;
    if (with_text) {
        pdf.run.utf8 += m.text;
        pdf.unit_with_text = m.unit;
    }
    pdf.run.clusters.push_back({bytes, 1});
    pdf.run.last_unit = m.unit;
}

void GlyphPdf::fill(int left, int top, int right, int bottom, std::uint32_t colour) {
    Impl& pdf = *impl_;
    if (left >= right || top >= bottom) return;
    // The erase of a page still blank leaves the paper as it is.
    if (!pdf.page_drawn && (colour & white) == white) return;
    pdf.page_drawn = true;
    pdf.flush();
    set_colour(pdf.cr, colour);
    cairo_rectangle(pdf.cr, left, top, right - left, bottom - top);
    cairo_fill(pdf.cr);
}

void GlyphPdf::image(int x, int y, int width, int height, const std::uint8_t* rgb) {
    Impl& pdf = *impl_;
    if (width <= 0 || height <= 0 || rgb == nullptr) return;
    pdf.page_drawn = true;
    pdf.flush();
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    if (data == nullptr) {
        cairo_surface_destroy(image);
        return;
    }
    const int stride = cairo_image_surface_get_stride(image);
    for (int row = 0; row < height; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(row) * stride);
        const std::uint8_t* in = rgb + static_cast<std::size_t>(row) * width * rgb_bytes;
        for (int column = 0; column < width; ++column, in += rgb_bytes)
            out[column] = std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
    }
    cairo_surface_mark_dirty(image);
    cairo_save(pdf.cr);
    cairo_translate(pdf.cr, x + image_inset, y + image_inset);
    cairo_scale(pdf.cr, (width - 2 * image_inset) / width, (height - 2 * image_inset) / height);
    cairo_set_source_surface(pdf.cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(pdf.cr), CAIRO_FILTER_NEAREST);
    cairo_paint(pdf.cr);
    cairo_restore(pdf.cr);
    cairo_surface_destroy(image);
}

void GlyphPdf::link(const LinkArea& link) {
    Impl& pdf = *impl_;
    // One annotation for all the link's areas, in points of the page.
    std::string rects;
    for (const LinkArea::Box& box : link.boxes) {
        if (box.right <= box.left || box.bottom <= box.top) continue;
        rects += (rects.empty() ? "" : " ") + number(box.left * pdf.scale) + " " +
                 number(box.top * pdf.scale) + " " + number((box.right - box.left) * pdf.scale) +
                 " " + number((box.bottom - box.top) * pdf.scale);
    }
    if (rects.empty()) return;
    pdf.flush();
    std::string attributes = "rect=[" + rects + "]";
    // Named targets: a link may lead to a page not yet written.
    if (!link.target.empty()) {
        attributes += " dest=" + quoted(link.target);
    } else {
        attributes += " uri=" + quoted(link.uri);
    }
    cairo_tag_begin(pdf.cr, CAIRO_TAG_LINK, attributes.c_str());
    cairo_tag_end(pdf.cr, CAIRO_TAG_LINK);
}

void GlyphPdf::target(const std::string& name, double y) {
    Impl& pdf = *impl_;
    pdf.flush();
    const std::string attributes = "name=" + quoted(name) + " x=0 y=" + number(y * pdf.scale);
    cairo_tag_begin(pdf.cr, CAIRO_TAG_DEST, attributes.c_str());
    cairo_tag_end(pdf.cr, CAIRO_TAG_DEST);
}

int GlyphPdf::outline_entry(int parent, const std::string& title, int page, double y, bool open) {
    const std::string target =
        "page=" + std::to_string(page) + " pos=[0 " + number(y * impl_->scale) + "]";
    return cairo_pdf_surface_add_outline(
        impl_->surface, parent == 0 ? CAIRO_PDF_OUTLINE_ROOT : parent, title.c_str(),
        target.c_str(), open ? CAIRO_PDF_OUTLINE_FLAG_OPEN : cairo_pdf_outline_flags_t{});
}

void GlyphPdf::end_page() {
    Impl& pdf = *impl_;
    pdf.flush();
    cairo_show_page(pdf.cr);
    pdf.page_drawn = false;
    pdf.unit_with_text = -1;
    pdf.meaning = {};
    pdf.meaning_text.clear();
}

bool GlyphPdf::finish() {
    Impl& pdf = *impl_;
    pdf.flush();
    cairo_destroy(pdf.cr);
    pdf.cr = nullptr;
    cairo_surface_finish(pdf.surface);
    const bool written = cairo_surface_status(pdf.surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf.surface);
    pdf.surface = nullptr;
    return written;
}

}  // namespace platform
