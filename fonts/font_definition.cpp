// A fnt_def of the postamble becomes a font_entry with its resolution, its PK
// file and its character directory.
#include "fonts/font_definition.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/byte_input.h"
#include "core/messages.h"
#include "fonts/font_files.h"
#include "fonts/font_making.h"
#include "fonts/font_records.h"
#include "fonts/font_reuse.h"
#include "fonts/outline_fonts.h"
#include "fonts/pk_directory.h"
#include "fonts/tex_fonts.h"
#include "fonts/tfm_widths.h"
#include "fonts/virtual_fonts.h"
#include "platform/kernel.h"

namespace {

// s / d in thousandths. A design size of 0 counts as unmagnified; a huge or
// negative ratio saturates, and both land on the top table entry.
int32 size_ratio(int32 s, int32 d) {
    if (d == 0) return 1000;
    const double ratio = static_cast<double>(static_cast<uint32>(s)) / static_cast<double>(d);
    return trunc_to_int32(ratio * 1000.0 + rounding_addend);
}

// The record becomes the newest of font_list and the current font.
void link_font(HGLOBAL handle, int32 font_number) {
    font_entry* font = lock_font(handle);
    font->next = font_list;
    font->font_number = font_number;
    GlobalUnlock(handle);
    font_list = current_font = handle;
}

// A font of the TeX installation without METAFONT source is drawn from its
// outline, unless our tree holds it where it is looked for first.
bool outline_wanted(const font_entry* font) {
    if (!tex_fonts_on() || font->area_length != 0) return false;
    find_magnification(font->resolution);
    return !tree_has_wanted_file(font) && has_tex_outline(font->font_name);
}

}  // namespace

int16 define_font(int32 font_number) {
    const int32 c = get_unsigned(dvi_file, 4);
    const int32 s = get_unsigned(dvi_file, 4);
    const int32 d = get_unsigned(dvi_file, 4);
    const uint8 a = static_cast<uint8>(get_unsigned(dvi_file, 1));
    const uint8 l = static_cast<uint8>(get_unsigned(dvi_file, 1));
    // Area and name may come to 510 bytes; all are read so the DVI stream
    // stays in step, and the first 256 are kept.
    char name[2 * 255 + 1];
    read_bytes(dvi_file, name, a);
    read_bytes(dvi_file, name + a, l);
    name[a + l] = '\0';

    return define_font_record(font_number, static_cast<uint32>(c), s, d, a, l, name, false);
}

int16 define_font_record(int32 font_number, uint32 checksum, int32 s, int32 d, uint8 a, uint8 l,
                         const char* name, bool local) {
    static font_entry wanted;
    wanted.checksum = checksum;
    wanted.scaled_size = s;
    wanted.design_size = d;
    wanted.area_length = a;
    wanted.name_length = l;
    const std::size_t kept = std::min<std::size_t>(std::strlen(name), font_name_size - 1);
    std::memcpy(wanted.font_name, name, kept);
    wanted.font_name[kept] = '\0';
    // A reload keeps a font it already has, directory and glyphs included
    // (a font of a virtual font comes with its virtual font).
    if (!local) {
        if (const HGLOBAL reused = take_offered_font(wanted)) {
            link_font(reused, font_number);
            // The record may have been one a virtual font or a scaled box
            // defined: now the page selects it by its number.
            font_entry* font = lock_font(reused);
            font->local_font = 0;
            GlobalUnlock(reused);
            return 0;
        }
    }

    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(font_entry));
    if (handle == 0) {
        show_error(" No allocable memory space left for font_entry");
        return 1;
    }
    link_font(handle, font_number);
    font_entry* font = lock_font(handle);
    font->checksum = wanted.checksum;
    font->scaled_size = s;
    font->design_size = d;
    font->area_length = a;
    font->name_length = l;
    font->local_font = local ? 1 : 0;
    std::memcpy(font->font_name, wanted.font_name, kept + 1);
    font->space = static_cast<int32>(static_cast<uint32>(s) / 6);

    const int16 result = load_font_directory(font, handle);
    GlobalUnlock(handle);
    return result != 0 ? 1 : 0;
}

int32 wanted_resolution(int32 scaled_size, int32 design_size) {
    const double x = find_magnification(size_ratio(scaled_size, design_size));
    const double y = find_magnification(dvi_mag);
    const double resolution_scale =
        static_cast<double>(static_cast<uint32>(font_resolution)) / reference_resolution;
    return trunc_to_int32(x * resolution_scale * y * reference_resolution + rounding_addend);
}

double exact_density(int32 scaled_size, int32 design_size) {
    const double ratio = design_size == 0 ? 1.0
                                          : static_cast<double>(static_cast<uint32>(scaled_size)) /
                                                static_cast<double>(design_size);
    const int16 kept_index = mag_index;
    const double document_ratio = find_magnification(dvi_mag);
    mag_index = kept_index;
    const double size_dpi =
        static_cast<double>(static_cast<uint32>(font_resolution)) / fifths_per_dpi;
    return size_dpi * ratio * document_ratio;
}

void set_wanted_density(font_entry* font) {
    font->resolution = wanted_resolution(font->scaled_size, font->design_size);
    font->density = exact_density(font->scaled_size, font->design_size);
}

bool font_is_being_made(const font_entry* font) {
    // No job was queued unless the installation is a source.
    if (!tex_fonts_allowed() || font->area_length != 0) return false;
    return font_job_pending(
        font_job(font->font_name, tex_file_dpi(font->density, font->resolution)));
}

int16 load_font_directory(font_entry* font, HGLOBAL) {
    set_wanted_density(font);
    font->hppp = 0;
    font->outline = nullptr;
    clear_chars(font);
    // While the document loads, a font that mktexpk is still making waits
    // until a page uses it: the page about to be shown comes first.
    font->deferred = loading_fonts != 0 && font_is_being_made(font) ? 1 : 0;
    if (font->deferred != 0) return 0;
    std::string virtual_path;
    if (find_virtual_font(font, &virtual_path))
        return load_virtual_font(font, current_font, virtual_path.c_str());

    if (outline_wanted(font)) {
        // While the document loads, an outline font waits for the first page
        // that uses it: a page costs only its own fonts. A virtual font's
        // fonts are selected without asking, so they load at once.
        font->deferred = loading_fonts != 0 && font->local_font == 0 ? 1 : 0;
        if (font->deferred != 0 || load_outline_font(font)) return 0;
    }

    open_font_file(font->font_name, false);
    if (pk_file == nullptr) {
        // Without a PK file the characters keep their TFM widths, so the rest
        // of the line keeps its place; their glyphs stay blank.
        if (tex_fonts_on() && font->area_length == 0) read_tfm_widths(font);
        return 0;
    }

    if (read_pk_directory() == 0) return 0;
    show_error(format_message(" Font file [%s] is not a valid PK file", font->font_file_name));
    return 1;
}

int16 finish_deferred_font(HGLOBAL handle) {
    font_entry* font = lock_font(handle);
    if (font == nullptr) return 0;
    int16 result = 0;
    if (font->deferred != 0) {
        const HGLOBAL saved = current_font;
        current_font = handle;
        result = load_font_directory(font, handle);
        current_font = saved;
    }
    GlobalUnlock(handle);
    return result;
}
