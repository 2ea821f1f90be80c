// Shrunk glyphs: a font's PK file at k times its resolution is taken into
// memory and its directory read through the ordinary reader, on a record of
// its own; each glyph is decoded and shrunk to grey levels when first drawn
// (with the one-bit font's state put aside meanwhile), so a page costs only
// the characters it shows. The file itself is closed at once, so the one-bit
// path's two open files are untouched.
#include "fonts/shrunk_glyphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "core/byte_input.h"
#include "core/memory_stream.h"
#include "core/messages.h"
#include "fonts/font_files.h"
#include "fonts/font_making.h"
#include "fonts/font_records.h"
#include "fonts/glyphs.h"
#include "fonts/outline_fonts.h"
#include "fonts/pk_directory.h"
#include "fonts/tex_fonts.h"
#include "platform/kernel.h"

namespace {

constexpr int path_buffer_size = 512;
// Fonts kept before the cache starts afresh: many documents at many Sizes.
constexpr std::size_t max_shrunk_fonts = 64;
// Mag numbers are fifths of a dpi; pk_file_name names a directory by one.
constexpr int32 mag_per_dpi = 5;
// How long to sleep between looks at a font that mktexpk is making.
constexpr int job_wait_ms = 10;

struct shrunk_font {
    std::string font_path;  // the tree it came from
    std::string name;
    int32 resolution = 0;  // of the one-bit font
    int16 k = 0;
    bool usable = false;
    std::array<shrunk_glyph, chars_per_font> glyphs;
    std::array<bool, chars_per_font> shrunk{};  // glyphs[c] made already
    // While usable: the record of the file at k times the resolution, with
    // its directory, and the file's bytes, which a glyph is decoded from.
    HGLOBAL record = 0;
    file_bytes bytes;

    shrunk_font() = default;
    shrunk_font(const shrunk_font&) = delete;
    shrunk_font& operator=(const shrunk_font&) = delete;
    ~shrunk_font() {
        if (record != 0) GlobalFree(record);
    }
};

// Never destroyed: the fonts' records live in the global heap, which may be
// gone by the time this file's statics would be.
std::vector<std::unique_ptr<shrunk_font>>& shrunk_fonts =
    *new std::vector<std::unique_ptr<shrunk_font>>;
// Resolutions already reported as missing: a tree without them would
// otherwise raise a box for every font of every document.
std::vector<int32> missing_dpi_reported;
// The font of the last lookup: consecutive characters mostly share one.
shrunk_font* last_font = nullptr;
HGLOBAL last_handle = 0;

// Rounds toward minus infinity.
int floor_div(int a, int k) {
    return a >= 0 ? a / k : -((-a + k - 1) / k);
}

bool matches(const shrunk_font& sf, const font_entry& font, int16 k) {
    return sf.k == k && sf.resolution == font.resolution && sf.name == font.font_name &&
           sf.font_path == font_path;
}

// A file further off would give glyphs visibly too large or too small: the
// next table entries either side (steps of about 9.5%) are as far as it goes.
constexpr double size_tolerance = 0.1;
// A table entry this close is the directory of the resolution wanted (121 for
// three times 40 dpi): taken without a word.
constexpr double same_size_tolerance = 0.01;

bool within(int32 mag, int32 wanted, double tolerance) {
    const double ratio = static_cast<double>(mag) / static_cast<double>(wanted);
    return ratio >= 1.0 - tolerance && ratio <= 1.0 + tolerance;
}

stream open_candidate(char* path, const char* prefix, const char* name, int32 mag) {
    if (!pk_file_name(path, path_buffer_size, prefix, name, low16(mag))) return nullptr;
    stream s = open_regular_file(path, "rb");
    report_open(s, path, "rb");
    return s;
}

// The nearest table directory within `tolerance` of `scaled` (a mag number),
// nearest first; its mag number goes to found_mag.
stream open_nearest(char* path, const char* prefix, const char* name, int32 scaled,
                    double tolerance, int32& found_mag) {
    find_magnification(scaled);
    const int wanted = mag_index;
    for (int distance = 0; distance < mag_table_size; ++distance) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const int i = wanted + sign * distance;
            if ((distance == 0 && sign > 0) || i < 0 || i >= mag_table_size) continue;
            if (!within(mag_number(i), scaled, tolerance)) continue;
            if (stream s = open_candidate(path, prefix, name, mag_number(i))) {
                found_mag = mag_number(i);
                return s;
            }
        }
    }
    return nullptr;
}

// The TeX installation's file of the font at dpi (kpathsea's fallback font
// under another name does not count), made by mktexpk when there is none, and
// waited for: the page is being drawn.
stream open_tex_file(const font_entry& font, int dpi, char* path) {
    if (!tex_fonts_on() || font.area_length != 0) return nullptr;
    std::string file;
    tex_pk_file found;
    if (find_tex_pk(font.font_name, dpi, &found) && found.name == font.font_name) {
        file = found.path;
    } else {
        queue_font_making(font.font_name, dpi, 0);
        font_job_state job = font_job(font.font_name, dpi);
        while (font_job_pending(job)) {
            wait_for_font_jobs(job_wait_ms);
            job = font_job(font.font_name, dpi);
        }
        if (job == font_job_state::made) file = font_job_path(font.font_name, dpi);
    }
    if (file.empty() || file.size() >= static_cast<std::size_t>(path_buffer_size)) return nullptr;
    std::snprintf(path, path_buffer_size, "%s", file.c_str());
    stream s = open_regular_file(path, "rb");
    report_open(s, path, "rb");
    return s;
}

// What a font is looked for as at factor k.
struct scaled_wish {
    int32 dpi = 0;    // k times the font's first directory
    int32 mag = 0;    // k times its resolution, a mag number
    int tex_dpi = 0;  // the whole dpi of its file at k times its exact density
};

scaled_wish wish_for(const font_entry& font, int16 k) {
    const int16 saved_index = mag_index;
    find_magnification(font.resolution);
    scaled_wish wish;
    wish.dpi = k * directory_number(mag_number(mag_index));
    wish.mag = k * font.resolution;
    wish.tex_dpi = tex_file_dpi(k * font.density, k * font.resolution);
    mag_index = saved_index;
    return wish;
}

// Our tree's file of that resolution: its own directory, or the table's.
stream open_in_tree(const font_entry& font, const scaled_wish& wish, char* path) {
    const char* prefix = font.area_length != 0 ? "" : font_path;
    stream s = open_candidate(path, prefix, font.font_name, wish.dpi * mag_per_dpi);
    int32 found_mag = 0;
    if (s == nullptr)
        s = open_nearest(path, prefix, font.font_name, wish.mag, same_size_tolerance, found_mag);
    return s;
}

// mktexpk set to work on every font of the document that neither our tree
// nor the TeX installation has at factor k, several at a time, before the
// first of them is waited for.
// Once per document and factor: every font is looked at in the one sweep, so
// a later font of the same document and factor finds its job queued already.
HGLOBAL swept_list = 0;
int16 swept_k = 0;

void queue_missing_scaled_fonts(int16 k) {
    if (!tex_fonts_on() || (font_list == swept_list && k == swept_k)) return;
    swept_list = font_list;
    swept_k = k;
    for (HGLOBAL handle = font_list; handle != 0;) {
        const font_entry* font = lock_font(handle);
        if (font == nullptr) break;
        const HGLOBAL next = font->next;
        if (font->area_length == 0 && font->hppp != 0 && font->outline == nullptr) {
            const scaled_wish wish = wish_for(*font, k);
            char path[path_buffer_size];
            stream s = open_in_tree(*font, wish, path);
            tex_pk_file found;
            if (s != nullptr) {
                std::fclose(s);
            } else if (!find_tex_pk(font->font_name, wish.tex_dpi, &found) ||
                       found.name != font->font_name) {
                queue_font_making(font->font_name, wish.tex_dpi, 0);
            }
        }
        GlobalUnlock(handle);
        handle = next;
    }
}

// In this order: the directory of k times the font's first directory (300
// for a font of directory 100 at factor 3), or the table's directory of that
// resolution (121 for three times 40 dpi); the TeX installation's file at k
// times the font's dpi, made when missing; else the nearest directory within
// a tenth, which the warning names, since its glyphs are then a little off in
// size.
stream open_scaled_file(const font_entry& font, int16 k, char* path) {
    const char* prefix = font.area_length != 0 ? "" : font_path;
    const int16 saved_index = mag_index;
    const scaled_wish wish = wish_for(font, k);
    const int32 wanted_dpi = wish.dpi;
    const int32 scaled = wish.mag;
    int32 found_mag = 0;
    stream s = open_in_tree(font, wish, path);
    if (s == nullptr) s = open_tex_file(font, wish.tex_dpi, path);
    if (s == nullptr) {
        s = open_nearest(path, prefix, font.font_name, scaled, size_tolerance, found_mag);
        if (s != nullptr) {
            show_warning(format_message(
                "Smooth text: font file [%s] not found at %d dpi\n---shrinking [%s] by %d instead",
                font.font_name, static_cast<int>(wanted_dpi), path, k));
        } else if (std::find(missing_dpi_reported.begin(), missing_dpi_reported.end(),
                             wanted_dpi) == missing_dpi_reported.end()) {
            missing_dpi_reported.push_back(wanted_dpi);
            show_warning(format_message(
                "Smooth text: no font file for [%s] near %d dpi\n---drawing such fonts one bit "
                "per pixel",
                font.font_name, static_cast<int>(wanted_dpi)));
        }
    }
    mag_index = saved_index;
    return s;
}

// Records keep rasters up to this side; a larger one is cut, and so would
// its shrunk glyph be, so such a character is drawn one bit per pixel.
constexpr int largest_kept_side = 254;

void shrink_character(HGLOBAL handle, uint8 c, int16 k, shrunk_glyph& out) {
    font_entry* scaled = lock_font(handle);
    char_entry& ce = scaled->chars[c];
    if (ce.width >= largest_kept_side || ce.height >= largest_kept_side) {
        out.one_bit = true;
    } else if (ce.width != 0 && ce.height != 0) {
        load_glyph(c);
        if (ce.raster != 0) {
            const auto* rows = static_cast<const uint8*>(GlobalLock(ce.raster));
            if (rows != nullptr)
                out = shrink_raster(rows, ce.width, ce.height, ce.x_offset, ce.y_offset, k);
            GlobalUnlock(ce.raster);
            GlobalFree(ce.raster);
            ce.raster = 0;
        }
    }
    GlobalUnlock(handle);
}

// The one-bit font's record, raster font and PK stream, put aside while the
// scaled font's own are current for the directory reader and the decoder.
class scaled_font_current {
public:
    scaled_font_current(HGLOBAL record, stream file)
        : current_(current_font), raster_(raster_font), pk_(pk_file) {
        current_font = raster_font = record;
        pk_file = file;
    }
    ~scaled_font_current() {
        current_font = current_;
        raster_font = raster_;
        pk_file = pk_;
    }
    scaled_font_current(const scaled_font_current&) = delete;
    scaled_font_current& operator=(const scaled_font_current&) = delete;

private:
    HGLOBAL current_;
    HGLOBAL raster_;
    stream pk_;
};

// Reads the directory of the PK file in `bytes` as the font `font` at k times
// its resolution, on a record of its own that `out` keeps with the bytes.
bool read_scaled_font(const font_entry& font, file_bytes bytes, int16 k, const char* path,
                      shrunk_font& out) {
    stream s = open_memory_stream(bytes);
    if (s == nullptr) return false;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(font_entry));
    void* block = handle != 0 ? GlobalLock(handle) : nullptr;
    if (block == nullptr) {
        if (handle != 0) GlobalFree(handle);
        std::fclose(s);
        return false;
    }
    font_entry* scaled = new (block) font_entry(font);
    scaled->next = 0;
    scaled->file = nullptr;
    scaled->resolution = k * font.resolution;
    scaled->hppp = 0;
    clear_chars(scaled);
    GlobalUnlock(handle);
    out.record = handle;
    out.bytes = std::move(bytes);

    bool read = false;
    {
        const scaled_font_current scaled_current(handle, s);
        read = read_pk_directory() == 0;
    }
    std::fclose(s);
    if (!read) show_warning(format_message(" Font file [%s] is not a valid PK file", path));
    return read;
}

std::unique_ptr<shrunk_font> load_shrunk_font(const font_entry& font, int16 k) {
    auto sf = std::make_unique<shrunk_font>();
    sf->font_path = font_path;
    sf->name = font.font_name;
    sf->resolution = font.resolution;
    sf->k = k;
    char path[path_buffer_size];
    stream s = open_scaled_file(font, k, path);
    if (s != nullptr) {
        std::fclose(s);
        if (file_bytes bytes = read_whole_file(path))
            sf->usable = read_scaled_font(font, std::move(bytes), k, path, *sf);
    }
    return sf;
}

// Glyph c of a usable shrunk font, decoded and shrunk on its first call.
const shrunk_glyph& shrunk_glyph_of(shrunk_font& sf, uint8 c) {
    if (sf.shrunk[c]) return sf.glyphs[c];
    sf.shrunk[c] = true;
    stream s = open_memory_stream(sf.bytes);
    if (s == nullptr) {
        sf.glyphs[c].one_bit = true;  // no memory for the stream: drawn one bit per pixel
        return sf.glyphs[c];
    }
    {
        const scaled_font_current scaled_current(sf.record, s);
        shrink_character(sf.record, c, sf.k, sf.glyphs[c]);
    }
    std::fclose(s);
    return sf.glyphs[c];
}

shrunk_font* find_font(const font_entry& font, int16 k) {
    if (last_font != nullptr && last_handle == current_font && matches(*last_font, font, k))
        return last_font;
    shrunk_font* found = nullptr;
    for (const auto& sf : shrunk_fonts)
        if (matches(*sf, font, k)) found = sf.get();
    if (found == nullptr) {
        if (shrunk_fonts.size() >= max_shrunk_fonts) clear_shrunk_glyphs();
        queue_missing_scaled_fonts(k);
        shrunk_fonts.push_back(load_shrunk_font(font, k));
        found = shrunk_fonts.back().get();
    }
    last_font = found;
    last_handle = current_font;
    return found;
}

}  // namespace

uint8 coverage_ink(int n, int16 k) {
    static const auto table = [] {
        std::array<std::array<uint8, max_smooth_pixels + 1>, max_smooth_factor + 1> t{};
        for (int f = 1; f <= max_smooth_factor; ++f)
            for (int i = 0; i <= f * f; ++i) {
                const double share = static_cast<double>(i) / (f * f);
                t[f][i] =
                    static_cast<uint8>(std::lround(255.0 * std::pow(share, 1.0 / smooth_gamma)));
            }
        return t;
    }();
    if (k < 1 || k > max_smooth_factor || n < 0) return 0;
    return table[k][n > k * k ? k * k : n];
}

shrunk_glyph shrink_raster(const uint8* rows, int width, int height, int x_offset, int y_offset,
                           int16 k) {
    shrunk_glyph g;
    if (width <= 0 || height <= 0 || k < 1) return g;
    // Raster column c is grey column floor((c - x_offset) / k), raster row r
    // grey row floor((r - y_offset + k - 1) / k).
    const int first_column = floor_div(-x_offset, k);
    const int first_row = floor_div(k - 1 - y_offset, k);
    const int columns = floor_div(width - 1 - x_offset, k) - first_column + 1;
    const int grey_rows = floor_div(height - 1 - y_offset + k - 1, k) - first_row + 1;
    g.width = low16(columns);
    g.height = low16(grey_rows);
    g.x_offset = low16(-first_column);
    g.y_offset = low16(-first_row);
    std::vector<uint8> counts(static_cast<std::size_t>(columns) * grey_rows, 0);
    const std::size_t row_bytes = static_cast<std::size_t>(raster_words_per_row(width)) * 4;
    for (int r = 0; r < height; ++r) {
        const uint8* row = rows + static_cast<std::size_t>(r) * row_bytes;
        uint8* out =
            counts.data() +
            static_cast<std::size_t>(floor_div(r - y_offset + k - 1, k) - first_row) * columns;
        for (int c = 0; c < width; ++c) {
            const uint8 byte = row[c >> 3];
            if (byte == 0) {
                c |= 7;  // the rest of an empty byte
                continue;
            }
            if (byte & (0x80 >> (c & 7))) ++out[floor_div(c - x_offset, k) - first_column];
        }
    }
    g.ink.resize(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) g.ink[i] = coverage_ink(counts[i], k);
    return g;
}

const shrunk_glyph* find_shrunk_glyph(uint8 c, int16 k) {
    static_assert(chars_per_font > UINT8_MAX, "every code of a byte has its glyph slot");
    if (k < min_smooth_factor || k > max_smooth_factor) return nullptr;
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return nullptr;
    if (font->outline != nullptr) {  // grey from the outline itself, at any factor
        const shrunk_glyph* glyph = outline_grey_glyph(font, c);
        GlobalUnlock(current_font);
        return glyph;
    }
    shrunk_font* sf = find_font(*font, k);
    GlobalUnlock(current_font);
    if (!sf->usable) return nullptr;
    const shrunk_glyph& glyph = shrunk_glyph_of(*sf, c);
    return glyph.one_bit ? nullptr : &glyph;
}

void clear_shrunk_glyphs() {
    shrunk_fonts.clear();
    missing_dpi_reported.clear();
    last_font = nullptr;
    last_handle = 0;
    swept_list = 0;
    swept_k = 0;
}
