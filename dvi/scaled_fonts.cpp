#include "dvi/scaled_fonts.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages.h"
#include "dvi/font_lookahead.h"
#include "fonts/font_definition.h"
#include "fonts/font_records.h"
#include "platform/kernel.h"

namespace {

// A file whose pixel density is further than this from the wanted one is
// another size found by the nearest-neighbour search, not the font scaled.
constexpr double density_tolerance = 0.02;
// Fonts are not searched beyond this density (their glyphs would outgrow
// the 254 pixels a record keeps, and mktexpk would labour): the rasters of
// the font itself are scaled instead.
constexpr double max_scaled_dpi = 1200;
// Number of the records made here: negative, as no DVI font number is.
constexpr int32 scaled_font_number = -1;

struct wanted_font {
    std::string name;
    uint32 checksum;
    int32 scaled_size, design_size;
    uint8 area_length, name_length;
};

// What this page has asked for so far: the same few fonts for every glyph.
struct lookup {
    HGLOBAL font;
    double factor;
    scaled_font result;
};
std::vector<lookup> page_lookups;

bool same_font(const font_entry& f, const wanted_font& w) {
    return f.virtual_chars == nullptr && f.scaled_size == w.scaled_size &&
           f.design_size == w.design_size && f.checksum == w.checksum &&
           f.area_length == w.area_length && w.name == f.font_name;
}

// The record in font_list of that font at that size, the document's own or
// one made here before.
HGLOBAL find_record(const wanted_font& w) {
    for (HGLOBAL handle = font_list; handle != 0;) {
        const font_entry* f = lock_font(handle);
        if (f == nullptr) return 0;
        const HGLOBAL next = f->next;
        const bool found = same_font(*f, w) && f->deferred == 0;
        GlobalUnlock(handle);
        if (found) return handle;
        handle = next;
    }
    return 0;
}

// How much larger than its own the record's rasters are to be drawn for a
// font of that record's size: 1 when its file has the wanted density (the
// exact one for a file of the TeX installation, else that of the table's
// entries, as our tree's directories have it); 0 when it has no file.
double raster_scale_of(const font_entry& scaled, int32 resolution, double density, int32 hppp) {
    if (scaled.hppp == 0 || hppp == 0) return 0;
    const double wanted = scaled.from_tex != 0
                              ? scaled.density / density
                              : static_cast<double>(scaled.resolution) / resolution;
    const double got = static_cast<double>(scaled.hppp) / hppp;
    return std::fabs(got / wanted - 1) <= density_tolerance ? 1 : wanted / got;
}

void report_missing(const wanted_font& w, double factor, const char* used) {
    const std::string key = "scaled font\n" + w.name + "@" + std::to_string(w.scaled_size);
    warn_once(key, format_message("Font file [%s] not found at %.3g times its size\n"
                                  "---scaling the glyphs of [%s] instead",
                                  w.name.c_str(), factor, used));
}

scaled_font search_font_at_scale(HGLOBAL font, double factor) {
    const font_entry* original = lock_font(font);
    if (original == nullptr) return scaled_font{font, factor};
    wanted_font w{
        original->font_name,
        original->checksum,
        trunc_to_int32(static_cast<double>(original->scaled_size) * factor + rounding_addend),
        original->design_size,
        original->area_length,
        original->name_length};
    const int32 resolution = original->resolution, hppp = original->hppp;
    const double density = original->density;
    GlobalUnlock(font);
    HGLOBAL scaled = 0;
    if (resolution * factor / fifths_per_dpi <= max_scaled_dpi && w.scaled_size > 0) {
        scaled = find_record(w);
        if (scaled == 0) {
            // Made by mktexpk first when it is to be; the definition then
            // waits for it as a page's font would.
            static font_entry wish;
            wish.scaled_size = w.scaled_size;
            wish.design_size = w.design_size;
            wish.area_length = w.area_length;
            std::snprintf(wish.font_name, sizeof wish.font_name, "%s", w.name.c_str());
            make_font_if_missing(wish);
            const HGLOBAL saved_current = current_font;
            define_font_record(scaled_font_number, w.checksum, w.scaled_size, w.design_size,
                               w.area_length, w.name_length, w.name.c_str(), true);
            scaled = find_record(w);
            current_font = saved_current;
        }
    }
    scaled_font result{font, factor};
    if (const font_entry* s = scaled != 0 ? lock_font(scaled) : nullptr) {
        const double raster_scale = raster_scale_of(*s, resolution, density, hppp);
        if (raster_scale != 0) result = scaled_font{scaled, raster_scale};
        GlobalUnlock(scaled);
    }
    if (result.raster_scale != 1) {
        const font_entry* used = lock_font(result.font);
        report_missing(w, factor, used != nullptr ? used->font_file_name : "");
        if (used != nullptr) GlobalUnlock(result.font);
    }
    return result;
}

}  // namespace

scaled_font font_at_scale(HGLOBAL font, double factor) {
    for (const lookup& l : page_lookups)
        if (l.font == font && l.factor == factor) return l.result;
    const scaled_font result = search_font_at_scale(font, factor);
    page_lookups.push_back(lookup{font, factor, result});
    return result;
}

void begin_page_scaled_fonts() {
    page_lookups.clear();
}
