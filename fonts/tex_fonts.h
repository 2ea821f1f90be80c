// Fonts of the user's TeX installation, found through kpathsea: PK files made
// with METAFONT mode cx at base 300 dpi and a magnification for each Size,
// and TFM and VF files.
#pragma once

#include <string>

#include "core/state.h"

constexpr int tex_base_dpi = 300;
constexpr const char* tex_mode = "cx";

// Once, at start-up, with the program's own path (for kpathsea's SELFAUTO
// variables). Whether there is a TeX installation (texmf.cnf) is learnt when
// first asked: kpathsea reads its file databases then, which a document whose
// fonts are all in our tree never needs.
void start_tex_fonts(const char* program_path);

// Set by Open from the profile key texfonts: false when it is "0".
extern bool tex_fonts_wanted;

// The profile allows the TeX installation as a font source and MKTEXPK is
// not "0" in the environment (kpathsea is not asked).
bool tex_fonts_allowed();
// The TeX installation is a font source: allowed, and texmf.cnf was found.
bool tex_fonts_on();

// The pixel density of mag_table entry i in dots per inch, by its true factor
// (entry 18 is 200 dpi).
double tex_dpi(int mag_table_index);
// The whole dpi at which a font drawn at `density` dots per inch is asked of
// the installation, as dvips and mktexpk name files: rounded, then taken to a
// magstep of the base within kpathsea's one dpi. A density that no font has
// (from a broken file) keeps the table entry of `resolution` (a mag number),
// so that no METAFONT run is asked at a million dpi. mag_index is left as it was.
int tex_file_dpi(double density, int32 resolution);
// Whether the mag_table entry of `resolution` is, within kpathsea's tolerance,
// the resolution's own density (at every Size, unless a font is magnified
// beyond the table's steps); nonsense counts as its entry.
bool table_entry_is_own_density(int32 resolution);

struct tex_pk_file {
    std::string path;
    std::string name;  // another name than the one asked for: kpathsea's fallback font
    int dpi = 0;
};

// A PK file of name within kpathsea's bitmap tolerance of dpi (never made
// here: making is font_making's, several at a time).
bool find_tex_pk(const char* name, double dpi, tex_pk_file* found);
// The answers above are kept from one call to the next (the look ahead and
// the search ask for the same files) until this, at the start of each load.
void forget_tex_answers();
// The TFM and VF files of name; false when there is none.
bool find_tex_tfm(const char* name, std::string* path);
bool find_tex_vf(const char* name, std::string* path);
// The outline file that a font map names (Type 1 .pfb or .pfa, OpenType
// .otf, TrueType .ttf); false when there is none.
bool find_tex_outline_file(const char* file_name, std::string* path);
// Whether the installation has METAFONT source for the font (such fonts keep
// their PK files); never made by mktexmf here.
bool has_metafont_source(const char* name);
// A figure file (EPS) of the TeX installation; false when there is none or
// the installation is not a source.
bool find_tex_picture(const char* name, std::string* path);
// A PostScript header (prologue) of the TeX installation, as dvips finds it.
bool find_tex_ps_header(const char* name, std::string* path);

// Files of the installation that tell the text of fonts.
enum class tex_support_file { font_map, encoding, glyph_list };
bool find_tex_support_file(tex_support_file kind, const char* name, std::string* path);
