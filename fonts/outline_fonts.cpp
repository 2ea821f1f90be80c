// Outline fonts through FreeType. A font file is read whole into memory once
// a run and shared by every size of every font that names it; each size has
// its own FreeType size object and its glyph indices by code (through the map
// entry's encoding file, else the font's own encoding).
#include "fonts/outline_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/memory_stream.h"
#include "core/messages.h"
#include "fonts/encoding_files.h"
#include "fonts/font_maps.h"
#include "fonts/font_records.h"
#include "fonts/glyphs.h"
#include "fonts/pk_directory.h"
#include "fonts/shrunk_glyphs.h"
#include "fonts/tex_fonts.h"
#include "fonts/tfm_widths.h"
#include "platform/kernel.h"

namespace {

// Hinted by FreeType's own Type 1 and CFF hinter (stems and alignment zones
// on whole pixels, so x-heights and baselines stay even along a line) and
// drawn by its monochrome rasterizer, whose dropout control keeps hairlines
// at small Sizes: at 300 dpi as near dvipng's FreeType pages as grey
// thresholded at half, and nearer than unhinted outlines.
constexpr FT_Int32 load_flags = FT_LOAD_NO_BITMAP;
// A glyph reaching further from its reference point than this is a broken
// one, drawn as nothing: the records' offsets are 16 bits wide.
constexpr int farthest_reach = 16000;
// Larger fonts are refused: FreeType's 26.6 coordinates and the records'
// offsets must hold every glyph of four ems with room to spare.
constexpr double max_em_pixels = farthest_reach / 4;
constexpr int largest_kept_side = 254;  // the records' 8-bit sizes
constexpr int subpixels = 64;           // FreeType's 26.6 fixed point
constexpr double points_per_inch = 72.27;
constexpr double fixed_one = 65536.0;    // 16.16 fixed point
constexpr FT_UShort adobe_platform = 7;  // the charmaps of a Type 1 font's own encoding

struct font_file {
    file_bytes bytes;  // FreeType reads from these while the face lives
    FT_Face face = nullptr;
    const outline_font* slot_owner = nullptr;  // the size whose glyph the face's slot holds
};

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return lib;
}

// Never destroyed: the faces live for the run. Files by path, sizes by TFM
// name and em.
std::map<std::string, font_file>& outline_files = *new std::map<std::string, font_file>;
std::map<std::string, std::unique_ptr<outline_font>>& sizes =
    *new std::map<std::string, std::unique_ptr<outline_font>>;
// By TFM name: the outline file found, "" for a font without one.
std::map<std::string, std::string>& outline_answers = *new std::map<std::string, std::string>;
// By encoding file name: its glyph names, nothing when it cannot be read.
std::map<std::string, std::optional<glyph_names>>& encodings =
    *new std::map<std::string, std::optional<glyph_names>>;

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::optional<glyph_names>& encoding_named(const std::string& file) {
    auto found = encodings.find(file);
    if (found != encodings.end()) return found->second;
    std::string path;
    std::optional<glyph_names> names;
    if (find_tex_support_file(tex_support_file::encoding, file.c_str(), &path))
        names = parse_encoding_file(read_text(path));
    return encodings.emplace(file, std::move(names)).first->second;
}

// The face of the file at path; null (said once) when FreeType cannot read it.
font_file& face_of(const std::string& path) {
    auto found = outline_files.find(path);
    if (found != outline_files.end()) return found->second;
    font_file& file = outline_files[path];
    file.bytes = read_whole_file(path.c_str());
    if (library() != nullptr && file.bytes &&
        FT_New_Memory_Face(library(), file.bytes->data(), static_cast<FT_Long>(file.bytes->size()),
                           0, &file.face) != 0)
        file.face = nullptr;
    if (file.face != nullptr && !FT_IS_SCALABLE(file.face)) {
        FT_Done_Face(file.face);
        file.face = nullptr;
    }
    if (file.face == nullptr)
        show_warning(
            format_message("Font file [%s] is no outline font that can be read", path.c_str()));
    return file;
}

// The glyph of each code: by the names of the encoding file when the map
// gives one, else through the font's own encoding.
bool index_glyphs(FT_Face face, const font_map_entry& entry,
                  std::array<FT_UInt, chars_per_font>& glyphs) {
    glyphs.fill(0);
    if (!entry.encoding_file.empty()) {
        const std::optional<glyph_names>& names = encoding_named(entry.encoding_file);
        if (!names || !FT_HAS_GLYPH_NAMES(face)) return false;
        for (std::size_t c = 0; c < names->size() && c < glyphs.size(); ++c) {
            const std::string& name = (*names)[c];
            if (!name.empty() && name != ".notdef")
                glyphs[c] = FT_Get_Name_Index(face, const_cast<char*>(name.c_str()));
        }
        return true;
    }
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->platform_id != adobe_platform) continue;
        if (FT_Set_Charmap(face, face->charmaps[i]) != 0) return false;
        for (int c = 0; c < chars_per_font; ++c)
            glyphs[c] = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        return true;
    }
    return false;
}

// The whole pixels a glyph's outline touches, in rows above the baseline and
// columns right of the reference point.
struct pixel_box {
    int left = 0;
    int top = 0;  // the top edge of the top row
    int width = 0;
    int height = 0;
};

pixel_box box_of(const FT_Outline& outline) {
    pixel_box box;
    if (outline.n_points == 0) return box;
    FT_BBox b;
    FT_Outline_Get_CBox(&outline, &b);
    const auto pixel_floor = [](FT_Pos p) {
        return static_cast<int>(std::floor(p / double(subpixels)));
    };
    const auto pixel_ceil = [](FT_Pos p) {
        return static_cast<int>(std::ceil(p / double(subpixels)));
    };
    box.left = pixel_floor(b.xMin);
    box.top = pixel_ceil(b.yMax);
    box.width = pixel_ceil(b.xMax) - box.left;
    box.height = box.top - pixel_floor(b.yMin);
    return box;
}

}  // namespace

struct outline_font {
    FT_Face face = nullptr;
    FT_Size size = nullptr;
    FT_Matrix matrix{};
    std::string path;
    std::array<FT_UInt, chars_per_font> glyphs{};
    std::array<std::unique_ptr<shrunk_glyph>, chars_per_font> grey;
    // Each glyph's box, found on its first use for every document that uses
    // this size.
    std::array<pixel_box, chars_per_font> boxes{};
    std::bitset<chars_per_font> boxed;
    // The glyph slot holds glyph `loaded` as loaded (untranslated), -1: none.
    mutable int loaded = -1;

    // Glyph c's outline in the glyph slot, in pixels; false when it has none.
    // The face's slot is shared by its sizes: which one loaded last is kept
    // beside the face.
    bool load(uint8 c) const {
        if (*slot_owner == this && loaded == c) return true;
        *slot_owner = nullptr;
        if (glyphs[c] == 0 || FT_Activate_Size(size) != 0) return false;
        FT_Set_Transform(face, const_cast<FT_Matrix*>(&matrix), nullptr);
        if (FT_Load_Glyph(face, glyphs[c], load_flags) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;
        *slot_owner = this;
        loaded = c;
        return true;
    }
    // The slot's outline is about to be moved.
    void spend_slot() const { *slot_owner = nullptr; }

    const outline_font** slot_owner = nullptr;
};

namespace {

// The font of `entry` drawn from the file at path with an em of `em` pixels.
outline_font* outline_at(const font_map_entry& entry, const std::string& path, double em) {
    // At least the smallest size FreeType takes: a font that small draws nothing.
    const FT_F26Dot6 em_subpixels = std::max<long>(1, std::lround(em * subpixels));
    const std::string key = entry.tfm_name + "@" + std::to_string(em_subpixels);
    if (auto found = sizes.find(key); found != sizes.end()) return found->second.get();
    font_file& file = face_of(path);
    FT_Face face = file.face;
    auto font = std::make_unique<outline_font>();
    font->slot_owner = &file.slot_owner;
    if (face == nullptr || !index_glyphs(face, entry, font->glyphs) ||
        FT_New_Size(face, &font->size) != 0)
        return sizes.emplace(key, nullptr).first->second.get();
    font->face = face;
    font->path = path;
    font->matrix.xx = static_cast<FT_Fixed>(std::lround(entry.extend * fixed_one));
    font->matrix.xy = static_cast<FT_Fixed>(std::lround(entry.slant * fixed_one));
    font->matrix.yy = static_cast<FT_Fixed>(fixed_one);
    if (FT_Activate_Size(font->size) != 0 ||
        FT_Set_Char_Size(face, em_subpixels, em_subpixels, 72, 72) != 0) {
        FT_Done_Size(font->size);
        return sizes.emplace(key, nullptr).first->second.get();
    }
    return sizes.emplace(key, std::move(font)).first->second.get();
}

// Glyph c's outline moved so that the record's kept box (its top left
// 254 x 254 pixels) lies at the origin of a bitmap of that box.
bool place_outline(const outline_font& f, uint8 c, const char_entry& ce) {
    if (!f.load(c)) return false;
    f.spend_slot();
    FT_Outline& outline = f.face->glyph->outline;
    const int left = -ce.x_offset;
    const int kept_bottom = ce.y_offset + 1 - ce.height;
    FT_Outline_Translate(&outline, -static_cast<FT_Pos>(left) * subpixels,
                         -static_cast<FT_Pos>(kept_bottom) * subpixels);
    return true;
}

void store_box(const font_entry* font, char_entry& ce, const pixel_box& box) {
    if (box.width <= 0 || box.height <= 0 || std::abs(box.left) > farthest_reach ||
        std::abs(box.top) > farthest_reach)
        return;
    if (box.width > largest_kept_side || box.height > largest_kept_side) {
        warn_once(
            std::string("outline cut ") + font->font_name,
            format_message("Font [%s]: glyphs larger than %d x %d pixels are cut to that size",
                           font->font_name, largest_kept_side, largest_kept_side));
    }
    ce.width = static_cast<uint8>(box.width < largest_kept_side ? box.width : largest_kept_side);
    ce.height = static_cast<uint8>(box.height < largest_kept_side ? box.height : largest_kept_side);
    ce.x_offset = static_cast<int16>(-box.left);
    ce.y_offset = static_cast<int16>(box.top - 1);
}

}  // namespace

namespace {

// The outline file of font `name`, "" when it has none or has METAFONT
// source; kept for the run.
const std::string& outline_file_of(const char* name) {
    auto answer = outline_answers.find(name);
    if (answer != outline_answers.end()) return answer->second;
    const font_map_entry* entry = installation_map_entry(name);
    std::string path;
    if (entry == nullptr || entry->font_file.empty() ||
        !find_tex_outline_file(entry->font_file.c_str(), &path) || has_metafont_source(name))
        path.clear();
    return outline_answers.emplace(name, std::move(path)).first->second;
}

}  // namespace

bool has_tex_outline(const char* name) {
    return tex_fonts_on() && !outline_file_of(name).empty();
}

bool load_outline_font(font_entry* font) {
    if (!has_tex_outline(font->font_name)) return false;
    const font_map_entry* entry = installation_map_entry(font->font_name);
    tfm_file_facts tfm;
    if (!read_tfm_file(font, &tfm)) return false;
    if (!load_outline_file(font, *entry, outline_file_of(font->font_name).c_str())) {
        clear_chars(font);
        return false;
    }
    check_checksum(font, tfm.checksum, tfm.path.c_str());
    return true;
}

bool load_outline_file(font_entry* font, const font_map_entry& entry, const char* path) {
    const double em = static_cast<double>(font->scaled_size) * conv;
    if (!(em > 0 && em <= max_em_pixels)) {
        show_warning(format_message("Font [%s] at %.0f pixels to the em is too large to be drawn",
                                    font->font_name, em));
        return false;
    }
    outline_font* f = outline_at(entry, path, em);
    if (f == nullptr) return false;
    std::snprintf(font->font_file_name, sizeof font->font_file_name, "%s", path);
    font->outline = f;
    // As a PK file of the installation made at the font's exact density
    // would say: what the scaled fonts compare their sizes by.
    font->from_tex = 1;
    font->hppp = static_cast<int32>(std::lround(font->density / points_per_inch * fixed_one));
    for (int c = 0; c < chars_per_font; ++c) font->chars[c].box_pending = f->glyphs[c] != 0 ? 1 : 0;
    return true;
}

void forget_outline_fonts() {
    for (auto& [key, font] : sizes)
        if (font) FT_Done_Size(font->size);
    sizes.clear();
    for (auto& [path, file] : outline_files)
        if (file.face != nullptr) FT_Done_Face(file.face);
    outline_files.clear();
    outline_answers.clear();
    encodings.clear();
}

char_entry& glyph_record(font_entry* font, uint8 c) {
    char_entry& ce = font->chars[c];
    if (ce.box_pending == 0 || font->outline == nullptr) return ce;
    ce.box_pending = 0;
    outline_font& f = *font->outline;
    if (!f.boxed[c]) {
        f.boxed[c] = true;
        if (f.load(c)) f.boxes[c] = box_of(f.face->glyph->outline);
    }
    store_box(font, ce, f.boxes[c]);
    return ce;
}

void render_outline_glyph(const font_entry* font, uint8 c) {
    const char_entry& ce = font->chars[c];
    if (font->outline == nullptr || ce.raster == 0 || !place_outline(*font->outline, c, ce)) return;
    auto* rows = static_cast<unsigned char*>(GlobalLock(ce.raster));
    if (rows == nullptr) return;
    FT_Bitmap bitmap{};
    bitmap.rows = ce.height;
    bitmap.width = ce.width;
    bitmap.pitch = raster_words_per_row(ce.width) * 4;
    bitmap.buffer = rows;
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    bitmap.num_grays = 2;
    if (static_cast<std::size_t>(bitmap.pitch) * bitmap.rows <= GlobalSize(ce.raster))
        FT_Outline_Get_Bitmap(library(), &font->outline->face->glyph->outline, &bitmap);
    GlobalUnlock(ce.raster);
}

const shrunk_glyph* outline_grey_glyph(const font_entry* font, uint8 c) {
    outline_font* f = font->outline;
    if (f == nullptr) return nullptr;
    std::unique_ptr<shrunk_glyph>& kept = f->grey[c];
    if (kept) return kept.get();
    kept = std::make_unique<shrunk_glyph>();
    const char_entry& ce = font->chars[c];
    if (ce.width == 0 || ce.height == 0 || !place_outline(*f, c, ce)) return kept.get();
    std::vector<uint8> coverage(static_cast<std::size_t>(ce.width) * ce.height, 0);
    FT_Bitmap bitmap{};
    bitmap.rows = ce.height;
    bitmap.width = ce.width;
    bitmap.pitch = ce.width;
    bitmap.buffer = coverage.data();
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    bitmap.num_grays = 256;
    FT_Outline_Get_Bitmap(library(), &f->face->glyph->outline, &bitmap);
    kept->width = ce.width;
    kept->height = ce.height;
    kept->x_offset = ce.x_offset;
    kept->y_offset = ce.y_offset;
    // Through the gamma of the shrunk glyphs, so both kinds of smooth text
    // are equally dark.
    kept->ink.resize(coverage.size());
    for (std::size_t i = 0; i < coverage.size(); ++i)
        kept->ink[i] = static_cast<uint8>(
            std::lround(255.0 * std::pow(coverage[i] / 255.0, 1.0 / smooth_gamma)));
    return kept.get();
}
