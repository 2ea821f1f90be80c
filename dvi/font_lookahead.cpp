/*
 * Finds the fonts a document lacks at the wanted resolution, queues them for making and holds the
 * load until the wait is over or aborted. The page to be shown is scanned first for the font
 * numbers it selects, then the postamble's definitions are read one by one and each missing font
 * is queued with a rank that depends on that scan. A virtual font is replaced by the fonts it
 * names, by recursion. The scans share the position of dvi_file, so make_wanted_fonts notes it
 * before them and restores it afterwards.
 */
#include "dvi/font_lookahead.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/byte_input.h"
#include "core/dvi_opcodes.h"
#include "dvi/page_scan.h"
#include "fonts/font_definition.h"
#include "fonts/font_files.h"
#include "fonts/font_making.h"
#include "fonts/font_records.h"
#include "fonts/outline_fonts.h"
#include "fonts/tex_fonts.h"
#include "fonts/tfm_widths.h"
#include "fonts/virtual_fonts.h"
#include "platform/user.h"

namespace {

constexpr int wait_step_ms = 10;
constexpr int rank_page_shown = 0;
constexpr int rank_other_pages = 1;

using namespace dvi_op;

// 1 + 1 + 4 + 4 + 4 = 14, so a seek to here lands on the length byte itself.
constexpr int preamble_bytes = 14;  // pre i num den mag, before the comment's length

inline int byte_of() {
    return static_cast<uint8>(get_unsigned(dvi_file, 1));
}

inline uint8 group_size(int opcode, int first) {
    return static_cast<uint8>(group_bytes(opcode, first));
}

// The page to be shown first: the current one after a Size reload, else the
// first page, which follows the preamble (after any nop and fnt_def).
int32 page_to_show() {
    if (current_page > 0 && current_page < page_count) return page_table[current_page];
    std::fseek(dvi_file, preamble_bytes, SEEK_SET);
    // The length byte is read before the seek takes effect, so the skip counts from the byte after
    // it.
    std::fseek(dvi_file, byte_of(), SEEK_CUR);  // the comment
    for (;;) {
        // Taken before the opcode is read, because page_font_numbers expects the offset of the bop
        // byte itself.
        const long at = std::ftell(dvi_file);
        const int op = byte_of();
        if (op == bop) return static_cast<int32>(at);
        if (op == nop) continue;
        // With -1 the page scan yields no numbers, and all fonts are queued with rank_other_pages.
        if (op < fnt_def1 || op >= pre) return -1;
        get_unsigned(dvi_file, group_size(op, fnt_def1));
        skip_font_def();
    }
}

// Reads one fnt_def after its opcode into a scratch record.
void read_font_def(int opcode, font_entry* font) {
    font->font_number = get_unsigned(dvi_file, group_size(opcode, fnt_def1));
    get_unsigned(dvi_file, 4);  // checksum
    font->scaled_size = get_unsigned(dvi_file, 4);
    font->design_size = get_unsigned(dvi_file, 4);
    font->area_length = static_cast<uint8>(byte_of());
    font->name_length = static_cast<uint8>(byte_of());
    // Each length is one byte, so area and name take at most 510 bytes plus the terminator.
    char name[2 * 255 + 1];
    read_bytes(dvi_file, name, font->area_length);
    read_bytes(dvi_file, name + font->area_length, font->name_length);
    name[font->area_length + font->name_length] = '\0';
    const std::size_t kept = std::min<std::size_t>(std::strlen(name), font_name_size - 1);
    std::memcpy(font->font_name, name, kept);
    font->font_name[kept] = '\0';
}

// Queues font for mktexpk unless our tree or the TeX installation holds it at
// the wanted resolution; a virtual font has its own fonts looked at instead.
void queue_if_missing(font_entry& font, int rank, int nesting) {
    // A font that names its own area is neither looked up nor made.
    if (font.area_length != 0) return;
    set_wanted_density(&font);
    find_magnification(font.resolution);
    tex_pk_file found;
    if (tree_has_wanted_file(&font) || !tex_fonts_on()) return;
    std::string path;
    std::vector<uint8_t> bytes;
    virtual_font vf;
    if (find_tex_vf(font.font_name, &path)) {
        // The depth limit also ends the recursion when virtual fonts name each other in a circle.
        if (nesting >= max_virtual_nesting ||
            !read_small_file(path.c_str(), vf_size_limit, &bytes) ||
            !parse_virtual_font(std::move(bytes), &vf))
            return;
        for (const vf_font_def& def : vf.defs) {
            font_entry local{};
            // The local font's size follows from the size its parent is used at, so one virtual
            // font at two sizes can need two sets of files.
            local.scaled_size = local_scaled_size(def, font.scaled_size);
            local.design_size = local_design_size(def);
            local.area_length = def.area_length;
            std::snprintf(local.font_name, sizeof local.font_name, "%s", def.name.c_str());
            queue_if_missing(local, rank, nesting + 1);
        }
        return;
    }
    // An outline serves at any resolution, so no bitmap has to be made.
    if (has_tex_outline(font.font_name)) return;
    const int dpi = tex_file_dpi(font.density, font.resolution);
    if (find_tex_pk(font.font_name, dpi, &found)) return;
    queue_font_making(font.font_name, dpi, rank);
}

// Queues the fonts of the postamble that neither our tree nor the TeX
// installation holds at the wanted resolution.
void queue_missing_fonts(const std::vector<int32>& shown) {
    font_entry font{};
    for (;;) {
        const int opcode = byte_of();
        // The first byte that is no fnt_def ends the list; it has been consumed by then, which the
        // caller's seek makes good.
        if (opcode < fnt_def1 || opcode >= fnt_def1 + 4) return;
        read_font_def(opcode, &font);
        const bool on_page = std::find(shown.begin(), shown.end(), font.font_number) != shown.end();
        queue_if_missing(font, on_page ? rank_page_shown : rank_other_pages, 0);
    }
}

}  // namespace

bool waiting_for_fonts = false;
bool close_after_abort = false;

// Numbers come in the order of selection and may repeat. The file is left wherever the scan
// stopped.
std::vector<int32> page_font_numbers(int32 bop_offset) {
    std::vector<int32> numbers;
    if (bop_offset < 0 || std::fseek(dvi_file, bop_offset, SEEK_SET) != 0 || byte_of() != bop)
        return numbers;
    std::fseek(dvi_file, bop_parameter_bytes, SEEK_CUR);
    for (;;) {
        const int op = byte_of();
        const long skip = plain_parameter_bytes(op);
        if (skip >= 0) {
            std::fseek(dvi_file, skip, SEEK_CUR);
        } else if (op >= fnt_num_0 && op <= fnt_num_63) {
            numbers.push_back(op - fnt_num_0);
        } else if (op >= fnt1 && op < xxx1) {
            numbers.push_back(get_unsigned(dvi_file, group_size(op, fnt1)));
        } else if (op >= xxx1 && op < fnt_def1) {
            // Kept unsigned so that a length of 2^31 or more does not turn into a backward seek,
            // which could scan the same bytes forever.
            const uint32 k = static_cast<uint32>(get_unsigned(dvi_file, group_size(op, xxx1)));
            std::fseek(dvi_file, static_cast<long>(k), SEEK_CUR);
        } else if (op >= fnt_def1 && op < pre) {
            // Defining a font does not select it, so its number is read only to get past it.
            get_unsigned(dvi_file, group_size(op, fnt_def1));
            skip_font_def();
        } else {
            return numbers;  // eop, or what is no page command (the end of the file reads 255)
        }
    }
}

void show_font_making_progress() {
    const std::string text = font_making_progress();
    if (!text.empty()) SetWindowText(main_window, text.c_str());
}

// Only queues the font, without waiting for it.
void make_font_if_missing(font_entry& font) {
    if (tex_fonts_allowed()) queue_if_missing(font, 0, 0);
}

int16 make_wanted_fonts(void (*pump_messages)()) {
    if (!tex_fonts_allowed()) return 0;
    forget_tex_answers();
    const long font_defs = std::ftell(dvi_file);
    const std::vector<int32> shown = page_font_numbers(page_to_show());
    std::fseek(dvi_file, font_defs, SEEK_SET);
    queue_missing_fonts(shown);
    std::fseek(dvi_file, font_defs, SEEK_SET);
    waiting_for_fonts = true;
    // Messages are pumped after each short wait, which lets the close button set abort_loading
    // while this loop holds control.
    while (!font_making_done(false)) {
        wait_for_font_jobs(wait_step_ms);
        show_font_making_progress();
        pump_messages();
        if (abort_loading) {
            abort_font_making();
            waiting_for_fonts = false;
            // Posted, not sent, so the window handles it only after this function has returned and
            // the load can stop.
            if (close_after_abort) PostMessage(main_window, WM_SYSCOMMAND, SC_CLOSE, 0);
            close_after_abort = false;
            return 1;
        }
    }
    waiting_for_fonts = false;
    return 0;
}
