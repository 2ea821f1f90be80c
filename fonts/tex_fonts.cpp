#include "fonts/tex_fonts.h"

// clang-format off
// Before kpathsea, whose macros (isblank) clash with the C++ library.
#include <filesystem>

#include <kpathsea/kpathsea.h>
// clang-format on

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "fonts/font_records.h"
#include "platform/kernel.h"

bool tex_fonts_wanted = true;

#if defined(__SANITIZE_ADDRESS__)
// Blocks that libraries keep for the whole run and never free: kpathsea's
// path caches, and fontconfig's (loaded by Qt).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libkpathsea.so\nleak:libfontconfig.so\n";
}
// Quietly: standard error is part of what the renderer's tests compare.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace {

constexpr double reference_dpi = 200.0;  // mag_table entry 1.0
// 600 dpi at the largest magnification of the table, with room to spare.
constexpr double largest_asked_dpi = 4000.0;

bool started = false;
std::optional<bool> installation_found;  // not yet asked

// What kpathsea answered since the document began to load: the look ahead
// and the search ask for the same files.
std::map<std::string, std::optional<tex_pk_file>> pk_answers;
std::map<std::string, std::string> vf_answers;

// kpathsea hands out malloc'ed strings, relative ones for files it finds in
// the current directory: made absolute, they stay valid when it changes.
// Every call into kpathsea that may set environment variables (its searches
// set KPATHSEA_DPI and others, its start the MAKETEX_ ones) holds the
// environment lock, so that no thread reading the environment sees it change.
template <class Call>
auto with_kpathsea(Call&& call) {
    const std::lock_guard<std::mutex> lock(platform::environment_mutex());
    return call();
}

std::string taken(char* found) {
    std::string s = found != nullptr ? found : "";
    std::free(found);
    std::error_code failed;
    if (!s.empty() && s[0] != '/') {
        const std::filesystem::path whole = std::filesystem::absolute(s, failed);
        if (!failed) s = whole.lexically_normal().string();
    }
    return s;
}

std::optional<tex_pk_file> look_for_pk(const char* name, double dpi) {
    kpse_glyph_file_type glyph{};
    const unsigned asked = static_cast<unsigned>(std::lround(dpi));
    std::string path = taken(with_kpathsea([&] { return kpse_find_pk(name, asked, &glyph); }));
    if (path.empty()) return std::nullopt;
    // Fallback resolutions are the neighbour search's business, through our tree.
    if (!kpse_bitmap_tolerance(static_cast<double>(glyph.dpi), dpi)) return std::nullopt;
    return tex_pk_file{path, glyph.name != nullptr ? glyph.name : name,
                       static_cast<int>(glyph.dpi)};
}

}  // namespace

void start_tex_fonts(const char* program_path) {
    if (started) return;
    started = true;
    const std::lock_guard<std::mutex> lock(platform::environment_mutex());
    kpse_set_program_name(program_path, "foliovue");
    kpse_init_prog("FOLIOVUE", tex_base_dpi, tex_mode, nullptr);
    kpse_set_program_enabled(kpse_pk_format, 1, kpse_src_compile);
    // The fonts of a document are made here several at a time, the page to
    // be shown first (font_making), not one after the other inside a search;
    // a missing TFM file is not worth a METAFONT run either.
    kpse_set_program_enabled(kpse_pk_format, 0, kpse_src_cmdline);
    kpse_set_program_enabled(kpse_tfm_format, 0, kpse_src_cmdline);
    // A failed search must leave no missfont.log in the user's folder.
    setenv("MISSFONT_LOG", "0", 0);
}

bool tex_fonts_allowed() {
    if (!started || !tex_fonts_wanted) return false;
    const char* make = std::getenv("MKTEXPK");
    return make == nullptr || std::strcmp(make, "0") != 0;
}

bool tex_fonts_on() {
    if (!tex_fonts_allowed()) return false;
    if (!installation_found)
        installation_found = !taken(with_kpathsea([] {
                                  return kpse_find_file("texmf.cnf", kpse_cnf_format, false);
                              })).empty();
    return *installation_found;
}

double tex_dpi(int mag_table_index) {
    return mag_table[mag_table_index] * reference_dpi;
}

namespace {

bool density_makes_sense(double density) {
    return density >= 1.0 && density <= largest_asked_dpi;
}

double table_entry_density(int32 resolution) {
    const int16 kept_index = mag_index;
    find_magnification(resolution);
    const double entry = tex_dpi(mag_index);
    mag_index = kept_index;
    return entry;
}

}  // namespace

bool table_entry_is_own_density(int32 resolution) {
    const double own = static_cast<double>(resolution) / fifths_per_dpi;
    return !density_makes_sense(own) || kpse_bitmap_tolerance(table_entry_density(resolution), own);
}

int tex_file_dpi(double density, int32 resolution) {
    if (!density_makes_sense(density))
        return static_cast<int>(std::lround(table_entry_density(resolution)));
    const auto whole = static_cast<unsigned>(std::lround(density));
    return static_cast<int>(kpse_magstep_fix(whole, tex_base_dpi, nullptr));
}

void forget_tex_answers() {
    pk_answers.clear();
    vf_answers.clear();
}

bool find_tex_pk(const char* name, double dpi, tex_pk_file* found) {
    const std::string key = std::string(name) + "@" + std::to_string(dpi);
    auto answer = pk_answers.find(key);
    if (answer == pk_answers.end()) answer = pk_answers.emplace(key, look_for_pk(name, dpi)).first;
    if (!answer->second) return false;
    *found = *answer->second;
    return true;
}

bool find_tex_tfm(const char* name, std::string* path) {
    *path = taken(with_kpathsea([&] { return kpse_find_tfm(name); }));
    return !path->empty();
}

bool find_tex_vf(const char* name, std::string* path) {
    auto answer = vf_answers.find(name);
    if (answer == vf_answers.end())
        answer = vf_answers.emplace(name, taken(with_kpathsea([&] { return kpse_find_vf(name); })))
                     .first;
    *path = answer->second;
    return !path->empty();
}

bool find_tex_outline_file(const char* file_name, std::string* path) {
    const std::string_view name(file_name);
    kpse_file_format_type format = kpse_type1_format;
    if (name.ends_with(".otf")) {
        format = kpse_opentype_format;
    } else if (name.ends_with(".ttf")) {
        format = kpse_truetype_format;
    } else if (!name.ends_with(".pfb") && !name.ends_with(".pfa")) {
        return false;
    }
    *path = taken(with_kpathsea([&] { return kpse_find_file(file_name, format, false); }));
    return !path->empty();
}

bool has_metafont_source(const char* name) {
    return !taken(with_kpathsea([&] {
                return kpse_find_file(name, kpse_mf_format, false);
            })).empty();
}

bool find_tex_picture(const char* name, std::string* path) {
    if (!tex_fonts_on()) return false;
    *path = taken(with_kpathsea([&] { return kpse_find_file(name, kpse_pict_format, 0); }));
    return !path->empty();
}

bool find_tex_ps_header(const char* name, std::string* path) {
    if (!tex_fonts_on()) return false;
    *path =
        taken(with_kpathsea([&] { return kpse_find_file(name, kpse_tex_ps_header_format, 0); }));
    return !path->empty();
}

bool find_tex_support_file(tex_support_file kind, const char* name, std::string* path) {
    kpse_file_format_type format = kpse_fontmap_format;  // glyph lists live among the maps
    if (kind == tex_support_file::encoding) format = kpse_enc_format;
    *path = taken(with_kpathsea([&] { return kpse_find_file(name, format, false); }));
    return !path->empty();
}
