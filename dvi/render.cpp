// The page interpreter: one page's DVI commands turned into glyph blits and
// rule drawing. Pixel positions follow the DVI positions incrementally and are
// held within two pixels of the exact ones.
#include "dvi/render.h"

#include <cstdint>
#include <cstdio>

#include "core/byte_input.h"
#include "core/dvi_opcodes.h"
#include "core/messages.h"
#include "dvi/links.h"
#include "dvi/page_colours.h"
#include "dvi/page_scan.h"
#include "dvi/postscript_layer.h"
#include "dvi/scaled_fonts.h"
#include "dvi/special_table.h"
#include "dvi/transforms.h"
#include "dvi/turned_glyphs.h"
#include "dvi/virtual_chars.h"
#include "fonts/font_definition.h"
#include "fonts/font_records.h"
#include "fonts/glyphs.h"
#include "fonts/grey_glyphs.h"
#include "fonts/outline_fonts.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

constexpr int stack_size = 60;
constexpr int32 max_drift = 2;

struct saved_position {
    int32 h;
    int32 hh;
    int32 v;
    int32 vv;
    int32 w, x, y, z;
    uint32 grid;  // the pixel grid hh and vv were on
};

inline int32 magnitude32(int32 a) {
    return a < 0 ? static_cast<int32>(0u - static_cast<uint32>(a)) : a;
}

inline uint8 read_opcode() {
    int ch = getc_unlocked(dvi_file);
    return ch == EOF ? 255 : static_cast<uint8>(ch);
}

// Pixel positions keep 32 bits: a far position saturates (pixels_of) or wraps
// at 2^32 (add32), never back into a window of a few thousand pixels.
inline int32 pixels_of(int32 d) {
    return trunc_to_int32(static_cast<double>(d) * conv + rounding_addend);
}

// Whether any pixel of the character's raster, with its reference point at
// (glyph_x, glyph_y), falls inside the client area; draw_glyph puts its top
// left pixel at column glyph_x - x_offset, row client_height - glyph_y -
// y_offset - 1.
bool glyph_in_client(const char_entry& ce) {
    const int64_t left = static_cast<int64_t>(glyph_x) - ce.x_offset;
    const int64_t top = static_cast<int64_t>(client_height) - glyph_y - ce.y_offset - 1;
    return left < client_width && left + ce.width > 0 && top < client_height && top + ce.height > 0;
}

// `space` of the current font, when there is one.
bool current_space(int32* space) {
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return false;
    *space = font->space;
    GlobalUnlock(current_font);
    return true;
}

// The state of one page while it is interpreted.
struct page_state {
    int32 w = 0, x = 0, y = 0, z = 0;
    int16 depth = 0;
    saved_position stack[stack_size];

    void begin() {
        w = x = y = z = 0;
        h = v = 0;
        hh = origin_x;
        vv = origin_y;
        depth = 0;
    }

    int16 push() {
        if (depth >= stack_size) {
            show_error("dvi file too complicated");
            return 1;
        }
        stack[depth++] = saved_position{h, hh, v, vv, w, x, y, z, transform_grid_id()};
        return 0;
    }

    int16 pop() {
        if (depth <= 0) {
            show_error("dvi file bad (stack underflow)");
            return 1;
        }
        const saved_position& s = stack[--depth];
        h = s.h;
        hh = s.hh;
        v = s.v;
        vv = s.vv;
        w = s.w;
        x = s.x;
        y = s.y;
        z = s.z;
        // Saved inside a transformation that has ended, or before one that
        // is still in force: hh and vv of another grid.
        if (s.grid != transform_grid_id()) snap_to_grid();
        return 0;
    }
};

// A motion of d along a transformation's grid axis g, to position pos: a
// small one adds its pixels and is held near pos, a large one goes there.
int32 grid_motion(const pixel_axis& g, int32 p, int32 d, int32 pos, bool small) {
    if (!small) return g.pixel_of(pos);
    return held_near(add32(p, g.step_of(d)), g.pixel_of(pos));
}

// set_rule inside a transformation: the rule's pixels counted on its grid.
void set_turned_rule(int32 a, int32 b, bool advance) {
    const int32 width = rule_pixels_at(b, grid_x().scale);
    if (a > 0 && b > 0) draw_turned_rule(hh, vv, width, rule_pixels_at(a, grid_y().scale));
    if (advance) {
        h = add32(h, b);
        hh = held_near(add32(hh, width), grid_x().pixel_of(h));
    }
}

using namespace dvi_op;

// The group of four that starts at `first` holds `opcode`.
inline bool in_group(uint8 opcode, uint8 first) {
    return opcode >= first && opcode <= first + 3;
}
inline uint8 parameter_size(uint8 opcode, uint8 first) {
    return static_cast<uint8>(opcode - first + 1);
}

enum class step { go_on, page_done, failed };

inline step result_of(int16 failed) {
    return failed == 0 ? step::go_on : step::failed;
}

// Commands with a parameter of 1 to 4 bytes.
step interpret_group(uint8 opcode, page_state& page) {
    if (in_group(opcode, set1)) {
        set_char(static_cast<uint32>(get_unsigned(dvi_file, parameter_size(opcode, set1))), true);
    } else if (in_group(opcode, put1)) {
        set_char(static_cast<uint32>(get_unsigned(dvi_file, parameter_size(opcode, put1))), false);
    } else if (in_group(opcode, right1)) {
        move_right(get_signed(dvi_file, parameter_size(opcode, right1)));
    } else if (in_group(opcode, w1)) {
        page.w = get_signed(dvi_file, parameter_size(opcode, w1));
        move_right(page.w);
    } else if (in_group(opcode, x1)) {
        page.x = get_signed(dvi_file, parameter_size(opcode, x1));
        move_right(page.x);
    } else if (in_group(opcode, down1)) {
        move_down(get_signed(dvi_file, parameter_size(opcode, down1)));
    } else if (in_group(opcode, y1)) {
        page.y = get_signed(dvi_file, parameter_size(opcode, y1));
        move_down(page.y);
    } else if (in_group(opcode, z1)) {
        page.z = get_signed(dvi_file, parameter_size(opcode, z1));
        move_down(page.z);
    } else if (in_group(opcode, fnt1)) {
        return result_of(select_font(get_unsigned(dvi_file, parameter_size(opcode, fnt1))));
    } else if (in_group(opcode, xxx1)) {
        interpret_special(
            static_cast<uint32>(get_unsigned(dvi_file, parameter_size(opcode, xxx1))));
    } else {  // fnt_def1..4: fonts come from the postamble only
        get_unsigned(dvi_file, parameter_size(opcode, fnt_def1));
        skip_font_def();
    }
    return step::go_on;
}

step interpret(uint8 opcode, page_state& page, bool& page_started) {
    if (opcode <= set_char_127) {
        set_char(opcode, true);
        return step::go_on;
    }
    if (opcode >= fnt_num_0 && opcode <= fnt_num_63)
        return result_of(select_font(opcode - fnt_num_0));
    switch (opcode) {
        case set_rule_op:
        case put_rule_op: {
            int32 a = get_signed(dvi_file, 4);
            int32 b = get_signed(dvi_file, 4);
            set_rule(a, b, opcode == set_rule_op);
            return step::go_on;
        }
        case nop:
            return step::go_on;
        case bop:
            if (page_started) return step::page_done;
            page_started = true;
            std::fseek(dvi_file, bop_parameter_bytes, SEEK_CUR);
            page.begin();
            begin_page_transforms();
            erase_client_area();
            draw_page_layer();
            return step::go_on;
        case eop:
        case post:
            return step::page_done;
        case push:
            return result_of(page.push());
        case pop:
            return result_of(page.pop());
        case w0:
            move_right(page.w);
            return step::go_on;
        case x0:
            move_right(page.x);
            return step::go_on;
        case y0:
            move_down(page.y);
            return step::go_on;
        case z0:
            move_down(page.z);
            return step::go_on;
        case pre:
            show_error("  PRE occurs within file");
            return step::failed;
        case post_post:
            show_error(" POST_POST with no preceding POST");
            return step::failed;
        default:
            break;
    }
    if (opcode < pre) return interpret_group(opcode, page);
    show_error(format_message("  %d is an undefined command", static_cast<int>(opcode)));
    return step::failed;
}

}  // namespace

// A font that mktexpk was still making when the document loaded: the page
// waits for it (the title tells), then its directory is read.
int16 finish_font_of_page(HGLOBAL font) {
    char title[message_text_size];
    GetWindowText(main_window, title, sizeof title);
    const int16 result = finish_deferred_font(font);
    SetWindowText(main_window, title);
    return result;
}

void erase_client_area() {
    SelectObject(window_dc, background_brush);
    SelectObject(window_dc, background_pen);
    Rectangle(window_dc, 0, 0, client_width, client_height);
}

int16 render_page(int16 index) {
    const int32 bop_offset = page_table[index];
    // The state is set here as well as at bop, so that a page that does not
    // start with a bop still works on sound values.
    const page_layer_pass layer(index);
    page_state page;
    page.begin();
    begin_page_transforms();
    begin_page_scaled_fonts();
    const page_specials specials(index);
    bool page_started = false;
    std::fseek(dvi_file, bop_offset, SEEK_SET);
    for (;;) {
        switch (interpret(read_opcode(), page, page_started)) {
            case step::go_on:
                break;
            case step::page_done:
                return 0;
            case step::failed:
                return 1;
        }
    }
}

bool page_erases_client(int32 bop_offset) {
    return dvi_file != nullptr && std::fseek(dvi_file, bop_offset, SEEK_SET) == 0 &&
           read_opcode() == bop;
}

char_observer observe_char = nullptr;

void set_char(uint32 c, bool advance) {
    const bool draw = observe_char == nullptr || observe_char(c);
    // Codes beyond the font's 256 records, and characters without a font, are
    // characters the font does not describe: no ink, no advance.
    if (c >= chars_per_font) return;
    font_entry* font = lock_font(current_font);
    if (font == nullptr) return;
    if (font->virtual_chars != nullptr) {
        GlobalUnlock(current_font);
        set_virtual_char(c, advance);
        return;
    }
    if (transform_active()) {
        const int32 tfm_width = font->chars[c].tfm_width;
        GlobalUnlock(current_font);
        const int32 pixel_advance = set_turned_char(static_cast<uint8>(c), draw);
        if (advance) advance_by_char(tfm_width, pixel_advance);
        return;
    }
    const char_entry& ce = glyph_record(font, static_cast<uint8>(c));
    int32 tfm_width = ce.tfm_width;
    int32 pixel_advance = ce.pixel_advance;
    glyph_x = hh;
    glyph_y = sub32(page_height_px, vv);
    if (draw && glyph_in_client(ce)) {
        if (!draw_grey_glyph(static_cast<uint8>(c))) draw_glyph(static_cast<uint8>(c));
        note_glyph_box(ce);
    }
    GlobalUnlock(current_font);
    if (advance) advance_by_char(tfm_width, pixel_advance);
}

void advance_by_char(int32 tfm_width, int32 pixel_advance) {
    h = add32(h, tfm_width);
    hh = add32(hh, pixel_advance);
    if (transform_active()) {
        hh = held_near(hh, grid_x().pixel_of(h));
        return;
    }
    hh = add32(drift_correct(sub32(hh, origin_x), h), origin_x);
}

void set_rule(int32 a, int32 b, bool advance) {
    if (transform_active()) return set_turned_rule(a, b, advance);
    const int32 width = rule_pixels(b);
    if (a > 0 && b > 0) draw_rule(hh, sub32(page_height_px, vv), width, rule_pixels(a));
    if (advance) {
        h = add32(h, b);
        hh = add32(hh, width);
        hh = add32(drift_correct(sub32(hh, origin_x), h), origin_x);
    }
}

int32 rule_pixels(int32 d) {
    return rule_pixels_at(d, conv);
}

int32 rule_pixels_at(int32 d, double scale) {
    double r = static_cast<double>(d) * scale;
    int32 t = trunc_to_int32(r);
    return t < r ? add32(t, 1) : t;
}

int16 clip_to_client(int64_t p, int16 extent) {
    if (p < -1) return -1;
    if (p > extent + 1) return static_cast<int16>(extent + 1);
    return static_cast<int16>(p);
}

void draw_rule(int32 left, int32 bottom, int32 width, int32 height) {
    // In 64 bits, so that no sum of a far position and a long rule wraps.
    const int64_t ch = client_height;
    const int64_t l = left, w = width, b = bottom, ht = height;
    if (l + w < 0 || l > client_width || b + ht < 0 || b > ch) return;
    const int64_t r = ch - b;
    SelectObject(window_dc, text_brush);
    SelectObject(window_dc, text_pen);
    // What lies beyond the client area is cut off before the 16-bit drawing
    // calls; the pixels drawn inside it are the same.
    auto x = [](int64_t column) { return clip_to_client(column, client_width); };
    auto y = [](int64_t row) { return clip_to_client(row, client_height); };
    note_rule_box(x(l), y(r - ht), static_cast<int16>(x(l + w) - x(l)),
                  static_cast<int16>(y(r) - y(r - ht)));
    if (width == 1 && height == 1) {
        SetPixel(window_dc, x(l), y(r), ink_colour());
    } else if (width == 1) {
        MoveTo(window_dc, x(l), y(r - ht));
        LineTo(window_dc, x(l), y(r));
    } else if (height == 1) {
        MoveTo(window_dc, x(l), y(r));
        LineTo(window_dc, x(l + w), y(r));
    } else {
        Rectangle(window_dc, x(l), y(r - ht), x(l + w), y(r));
    }
}

void move_right(int32 b) {
    h = add32(h, b);
    int32 space;
    const bool small = current_space(&space) && magnitude32(b) < space;
    if (transform_active()) {
        hh = grid_motion(grid_x(), hh, b, h, small);
        return;
    }
    if (small) {
        hh = add32(hh, pixels_of(b));
        hh = add32(drift_correct(sub32(hh, origin_x), h), origin_x);
    } else {
        hh = add32(pixels_of(h), origin_x);
    }
}

void move_down(int32 a) {
    v = add32(v, a);
    int32 space;
    const bool small = current_space(&space) &&
                       magnitude32(a) < static_cast<int32>(5u * static_cast<uint32>(space));
    if (transform_active()) {
        vv = grid_motion(grid_y(), vv, a, v, small);
        return;
    }
    if (small) {
        vv = add32(vv, pixels_of(a));
        vv = add32(drift_correct(sub32(vv, origin_y), v), origin_y);
    } else {
        vv = add32(pixels_of(v), origin_y);
    }
}

int32 drift_correct(int32 p, int32 pos) {
    return held_near(p, pixels_of(pos));
}

int32 held_near(int32 p, int32 k) {
    const int64_t off = static_cast<int64_t>(k) - p;
    if (off > max_drift) return sub32(k, max_drift);
    if (-off > max_drift) return add32(k, max_drift);
    return p;
}

int16 select_font(int32 k) {
    HGLOBAL font = font_list;
    while (font != 0) {
        font_entry* entry = lock_font(font);
        if (entry == nullptr) break;
        int32 number = entry->font_number;
        HGLOBAL next = entry->next;
        const bool deferred = entry->deferred != 0;
        const bool local = entry->local_font != 0;  // numbered by its virtual font, not the page
        GlobalUnlock(font);
        if (number == k && !local) {
            current_font = font;
            return deferred ? finish_font_of_page(font) : 0;
        }
        font = next;
    }
    show_error(format_message("font %ld undefined", static_cast<long>(k)));
    return 1;
}
