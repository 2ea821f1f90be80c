// Finding a font's PK file (resolution directories tried nearest first, each
// also through the substitution file) and the table of two open PK streams.
#include "fonts/font_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/messages.h"
#include "fonts/font_making.h"
#include "fonts/font_records.h"
#include "fonts/font_substitution.h"
#include "fonts/pk_copies.h"
#include "fonts/tex_fonts.h"
#include "platform/kernel.h"

namespace {

// Room for the longest path the inputs can make: a font path as long as the
// system allows, a directory number, a name of 256 and the extension; a path
// longer than the system allows is refused later.
constexpr int path_buffer_size = file_name_size + font_name_size + 16;
constexpr int max_path_length = file_name_size - 1;
constexpr int job_wait_ms = 10;

// Opens path for the search and reports the attempt. A path that would not
// fit in font_file_name counts as a failed open, and so does an empty one
// (what pk_file_name leaves when even the buffer is too small).
stream open_candidate(const char* path) {
    stream s = nullptr;
    if (path[0] != '\0' && std::strlen(path) <= static_cast<std::size_t>(max_path_length))
        s = open_pk_copy(path);
    report_open(s, path, "rb");
    return s;
}

void remember_path(font_entry* font, const char* path) {
    std::snprintf(font->font_file_name, sizeof font->font_file_name, "%s", path);
}

// Position of the table entry holding s, 0 when none does.
int table_position(stream s) {
    if (s == nullptr) return 0;
    for (int position = 1; position <= open_font_file_count; ++position) {
        if (open_font_files[position].file == s) return position;
    }
    return 0;
}

// The font (newest first) whose stream s is gets none; the caller closes s.
void detach_stream(stream s) {
    for (HGLOBAL handle = font_list; handle != 0;) {
        font_entry* font = lock_font(handle);
        if (font == nullptr) break;
        HGLOBAL next = font->next;
        const bool found = font->file == s;
        if (found) font->file = nullptr;
        GlobalUnlock(handle);
        if (found) return;
        handle = next;
    }
}

// A position for a new stream: a free one, else that of the least used
// stream (position 1 on a tie), which is closed.
int make_room() {
    if (open_font_file_count < max_open_font_files) {
        ++open_font_file_count;
        return open_font_file_count;
    }
    const int victim = open_font_files[2].use_count < open_font_files[1].use_count ? 2 : 1;
    stream s = open_font_files[victim].file;
    detach_stream(s);
    if (s != nullptr) std::fclose(s);
    open_font_files[victim] = open_font_slot{};
    pk_file = nullptr;
    return victim;
}

// The position taken is given back; a stream in position 2 moves to 1.
void give_up_position(int position) {
    --open_font_file_count;
    if (position == 1 && open_font_file_count == 1) open_font_files[1] = open_font_files[2];
    open_font_files[open_font_file_count + 1] = open_font_slot{};
}

// The font's own file at index i, then its substitute. True when one opened.
// Without a font path (fonts then come from TeX) a font without an area has
// no file in our tree, and without a substitution file there is no rule.
bool tree_searched(const font_entry* font) {
    return font->area_length != 0 || font_path[0] != '\0';
}

// The font's file at mag number v, then its substitute; a neighbour's is
// taken with a warning.
bool try_mag(font_entry* font, const char* name, int16 v, bool neighbour) {
    const char* prefix = font->area_length != 0 ? "" : font_path;
    char path[path_buffer_size];
    pk_file = nullptr;
    if (tree_searched(font)) {
        pk_file_name(path, path_buffer_size, prefix, name, v);
        pk_file = open_candidate(path);
    }
    if (pk_file != nullptr) {
        remember_path(font, path);
        if (neighbour) {
            show_warning(format_message(
                "Font file [%s [mag %d]] could not be opened.\n---using nearest neighbor [%s "
                "[mag %d]] instead.",
                name, mag_number(mag_index), font->font_file_name, v));
        }
        return true;
    }
    char target[font_name_size];
    int16 target_mag = 0;
    if (subst_file_name[0] == '\0' || !fontsub(target, sizeof target, &target_mag, name, v))
        return false;
    pk_file_name(path, path_buffer_size, prefix, target, target_mag != 0 ? target_mag : v);
    pk_file = open_candidate(path);
    if (pk_file == nullptr) return false;
    remember_path(font, path);
    show_warning(format_message("Substituting font file [%s [mag %d]] by [%s [mag %d]]", name,
                                mag_number(mag_index), font->font_file_name, v));
    return true;
}

// The PK file of the TeX installation at the wanted resolution: one that
// mktexpk made for this document (waited for when still being made), else
// one that kpathsea finds within its tolerance.
std::string tex_installation_file(const font_entry* font, const char* name,
                                  std::string* found_name) {
    const int dpi = tex_file_dpi(font->density, font->resolution);
    font_job_state job = font_job(name, dpi);
    while (font_job_pending(job)) {
        if (while_fonts_are_made != nullptr) while_fonts_are_made();
        wait_for_font_jobs(job_wait_ms);
        job = font_job(name, dpi);
    }
    *found_name = name;
    if (job == font_job_state::made) return font_job_path(name, dpi);
    if (job == font_job_state::failed && debug_font_fail != 0) {
        show_warning(format_message("mktexpk could not make [%s] at %d dpi:\n%s", name, dpi,
                                    font_job_log_tail(name, dpi).c_str()));
    }
    tex_pk_file found;
    if (!find_tex_pk(name, dpi, &found)) return "";
    *found_name = found.name;
    return found.path;
}

bool try_tex_installation(font_entry* font, const char* name) {
    if (!tex_fonts_on() || font->area_length != 0) return false;
    std::string found_name;
    const std::string path = tex_installation_file(font, name, &found_name);
    if (path.empty()) return false;
    pk_file = open_candidate(path.c_str());
    if (pk_file == nullptr) return false;
    remember_path(font, path.c_str());
    font->from_tex = 1;
    const int v = mag_number(mag_index);
    if (found_name != name) {
        show_warning(format_message("Substituting font file [%s [mag %d]] by [%s [mag %d]]", name,
                                    v, font->font_file_name, v));
    } else {
        show_warning(format_message("Font file [%s [mag %d]] taken from the TeX installation: %s",
                                    name, v, font->font_file_name));
    }
    return true;
}

// At a printer's resolution (600 dpi) a font the table has no entry for is
// looked for at its own resolution first: the nearest entry (597 dpi) would
// draw it a little too small on paper. At a Size the table comes first.
bool own_resolution_first(const font_entry* font) {
    return !drawing_at_a_size() && !table_entry_is_own_density(font->resolution);
}

// The directory our tree is asked first: the wanted table entry's, or the
// font's own resolution's.
int16 first_tree_mag(const font_entry* font) {
    return own_resolution_first(font) ? static_cast<int16>(font->resolution)
                                      : static_cast<int16>(mag_number(mag_index));
}

// Distances 0, -1, +1, -2, +2, ... from the wanted index, inside the table;
// right after the wanted index, the TeX installation. A font wanted at its
// own resolution first is looked for there in the tree and then in the TeX
// installation, the table's entries after them.
void search(font_entry* font, const char* name) {
    const bool own_first = own_resolution_first(font);
    if (own_first &&
        (try_mag(font, name, first_tree_mag(font), false) || try_tex_installation(font, name)))
        return;
    for (int k = 0; k < mag_table_size; ++k) {
        for (int sign = -1; sign <= 1; sign += 2) {
            if (k == 0 && sign > 0) break;
            const int i = mag_index + sign * k;
            if (i < 0 || i >= mag_table_size) continue;
            if (try_mag(font, name, static_cast<int16>(mag_number(i)), k > 0)) return;
        }
        if (k == 0 && !own_first && try_tex_installation(font, name)) return;
    }
}

void reopen(font_entry* font) {
    if (font->font_file_name[0] != '\0') pk_file = open_pk_copy(font->font_file_name);
}

}  // namespace

void (*while_fonts_are_made)() = nullptr;

bool tree_has_wanted_file(const font_entry* font) {
    const int16 v = first_tree_mag(font);
    const char* prefix = font->area_length != 0 ? "" : font_path;
    char path[path_buffer_size];
    struct stat info;
    if (tree_searched(font) && pk_file_name(path, path_buffer_size, prefix, font->font_name, v) &&
        stat(path, &info) == 0 && S_ISREG(info.st_mode))
        return true;
    char target[font_name_size];
    int16 target_mag = 0;
    if (subst_file_name[0] == '\0' ||
        !fontsub_quietly(target, sizeof target, &target_mag, font->font_name, v))
        return false;
    return pk_file_name(path, path_buffer_size, prefix, target, target_mag != 0 ? target_mag : v) &&
           stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

int32 directory_number(int32 mag) {
    const double q = (static_cast<double>(mag) + 3.0) / 5.0;
    int32 n = trunc_to_int32(q);
    if (static_cast<double>(n) == q) --n;
    return n;
}

bool pk_file_name(char* out, int out_size, const char* prefix, const char* name, int16 mag) {
    if (out_size <= 0) return false;
    const int length = std::snprintf(out, static_cast<std::size_t>(out_size), "%s%d/%s.pk", prefix,
                                     static_cast<int>(directory_number(mag)), name);
    if (length < 0 || length >= out_size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

void open_font_file(const char* name, bool reopen_only) {
    if (raster_font != 0 && raster_font == current_font) return;
    font_entry* font = lock_font(current_font);
    if (font == nullptr) {
        pk_file = nullptr;
        return;
    }
    const int held = table_position(font->file);
    if (held != 0) {
        pk_file = font->file;
    } else {
        const int position = make_room();
        find_magnification(font->resolution);
        pk_file = nullptr;
        if (reopen_only) {
            reopen(font);
        } else {
            font->from_tex = 0;
            search(font, name);
        }
        if (pk_file == nullptr) {
            give_up_position(position);
            show_warning(format_message(
                "Font file [%s [mag %d]] could not be opened; %d font files are open\nProceeding "
                "with zero size characters for this font",
                name, mag_number(mag_index), open_font_file_count));
        } else {
            open_font_files[position] = open_font_slot{pk_file, 0};
        }
    }
    font->file = pk_file;
    const int position = table_position(pk_file);
    if (position != 0) {
        int16& uses = open_font_files[position].use_count;
        uses = low16(uses + 1);
    }
    raster_font = current_font;
    GlobalUnlock(current_font);
}
