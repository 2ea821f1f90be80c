// The stack of transformations of the page being drawn, and the census of
// them that warns, at open, about what cannot be applied.
#include "dvi/transforms.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/messages.h"
#include "dvi/specials/special_text.h"

namespace {

constexpr double degrees_per_turn = 360;
constexpr double right_angle = 90;
// Matrix entries this close to -1, 0 or 1 are taken as exact, so that a turn
// by 90 degrees moves every pixel onto a pixel.
constexpr double exact_tolerance = 1e-9;
// Scales this close to one another keep the enclosing box's pixel grid.
constexpr double same_scale_tolerance = 1e-6;
// Glyphs are scaled at most this much, up or down, by all boxes together.
constexpr double max_glyph_scale = 256;

struct frame {
    transform_kind ends_with = transform_kind::none;  // restore or unscale
    double m[2][2] = {{1, 0}, {0, 1}};                // box DVI delta -> page DVI delta
    pixel_map to_page{{{1, 0}, {0, 1}}, true};
    double anchor_page_x = 0, anchor_page_y = 0;  // where the anchor lies on the page
    int32 anchor_x = 0, anchor_y = 0;             // the anchor on the box's grid
    pixel_axis x, y;
    double scale = 1;
    uint32 grid_id = 0;    // frames with the same grid share it
    bool picture = false;  // a PostScript picture's transformation, right above the page
};

frame frames[max_transform_depth + 1];
int depth = 0;
int ignored = 0;  // boxes begun beyond the depth limit and not yet ended
uint32 grids_made = 0;

double snapped(double value) {
    const double r = std::nearbyint(value);
    return std::fabs(value - r) < exact_tolerance ? r : value;
}

// The matrix of a special in DVI terms (x right, y down): PostScript's
// `A neg rotate` in dvips's downward space turns counterclockwise on paper.
void matrix_of(const transform_special& c, double t[2][2]) {
    if (c.kind == transform_kind::rotate) {
        const double turns = std::fmod(c.angle, degrees_per_turn);
        double cosine, sine;
        if (std::fmod(turns, right_angle) == 0) {
            const int quarter = static_cast<int>(std::lround(turns / right_angle)) & 3;
            static constexpr int cosines[4] = {1, 0, -1, 0};
            static constexpr int sines[4] = {0, 1, 0, -1};
            cosine = cosines[quarter];
            sine = sines[quarter];
        } else {
            const double radians = turns * M_PI / (degrees_per_turn / 2);
            cosine = std::cos(radians);
            sine = std::sin(radians);
        }
        t[0][0] = cosine, t[0][1] = sine;
        t[1][0] = -sine, t[1][1] = cosine;
    } else if (c.kind == transform_kind::scale) {
        t[0][0] = c.x, t[0][1] = 0;
        t[1][0] = 0, t[1][1] = c.y;
    } else {
        t[0][0] = 1, t[0][1] = 0;
        t[1][0] = 0, t[1][1] = 1;
    }
}

// The larger singular value: the glyphs are taken at the size they reach
// along their most stretched direction, and only ever shrink when resampled.
double largest_stretch(const double m[2][2]) {
    const double sum =
        m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[1][0] * m[1][0] + m[1][1] * m[1][1];
    const double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    const double root = std::sqrt(std::fmax(0.0, sum * sum - 4 * det * det));
    return std::sqrt((sum + root) / 2);
}

bool is_exact(const double a[2][2]) {
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (a[i][j] != 0 && a[i][j] != 1 && a[i][j] != -1) return false;
    return true;
}

void begin_box(const transform_special& c, transform_kind ends_with) {
    const frame& outer = frames[depth];
    frame& f = frames[depth + 1];
    double t[2][2];
    matrix_of(c, t);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            f.m[i][j] = snapped(outer.m[i][0] * t[0][j] + outer.m[i][1] * t[1][j]);
    f.ends_with = ends_with;
    f.picture = false;
    double scale = largest_stretch(f.m);
    if (scale > max_glyph_scale || scale < 1 / max_glyph_scale) {
        // Nested scalings beyond reason: the box is drawn as its enclosing
        // one (each of its glyphs would cover the window many times over).
        f = outer;
        f.ends_with = ends_with;
        f.picture = false;
        page_position(hh, vv, &f.anchor_page_x, &f.anchor_page_y);
        f.anchor_x = hh;
        f.anchor_y = vv;
        ++depth;
        return;
    }
    const bool same_grid = std::fabs(scale / outer.scale - 1) < same_scale_tolerance;
    if (same_grid) scale = outer.scale;
    f.scale = scale;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) f.to_page.a[i][j] = snapped(f.m[i][j] / scale);
    f.to_page.exact = is_exact(f.to_page.a);
    page_position(hh, vv, &f.anchor_page_x, &f.anchor_page_y);
    f.anchor_x = hh;
    f.anchor_y = vv;
    if (same_grid) {
        f.x = outer.x;
        f.y = outer.y;
        f.grid_id = outer.grid_id;
    } else {
        f.x = pixel_axis{h, hh, conv * scale};
        f.y = pixel_axis{v, vv, conv * scale};
        f.grid_id = ++grids_made;
    }
    ++depth;
}

void end_picture_transform() {
    if (depth == 0 || !frames[depth].picture) return;
    const bool other_grid = frames[depth].grid_id != frames[depth - 1].grid_id;
    --depth;
    if (other_grid) snap_to_grid();
}

void end_box(transform_kind kind) {
    if (ignored > 0) {
        --ignored;
        return;
    }
    // A picture's transformation inside the box ends with it.
    end_picture_transform();
    // An end without its begin changes nothing.
    if (depth == 0 || frames[depth].ends_with != kind) return;
    const bool other_grid = frames[depth - 1].grid_id != frames[depth].grid_id;
    --depth;
    if (other_grid) snap_to_grid();
}

transform_kind end_of(transform_kind begin) {
    return begin == transform_kind::rotate ? transform_kind::restore : transform_kind::unscale;
}

// Within this of the page's own map a picture's transformation is none.
constexpr double identity_tolerance = 1e-6;

bool is_identity(const double m[2][2], double x, double y) {
    return std::fabs(m[0][0] - 1) < identity_tolerance &&
           std::fabs(m[1][1] - 1) < identity_tolerance && std::fabs(m[0][1]) < identity_tolerance &&
           std::fabs(m[1][0]) < identity_tolerance &&
           std::fabs(x - origin_x) < identity_tolerance &&
           std::fabs(y - origin_y) < identity_tolerance;
}

// What the pass at open has found so far.
struct transform_census {
    int page = -1;
    int depth = 0;
    int ignored = 0;
    std::string first_malformed;
    bool malformed = false, too_deep = false;
};
transform_census open_census;

}  // namespace

int32 pixel_axis::pixel_of(int32 pos) const {
    return add32(pixel_origin, step_of(sub32(pos, dvi_origin)));
}

int32 pixel_axis::step_of(int32 d) const {
    return trunc_to_int32(static_cast<double>(d) * scale + rounding_addend);
}

void begin_page_transforms() {
    depth = 0;
    ignored = 0;
    frame& page = frames[0];
    page = frame{};
    page.grid_id = ++grids_made;
    page.x = pixel_axis{0, origin_x, conv};
    page.y = pixel_axis{0, origin_y, conv};
}

bool transform_active() {
    return depth > 0;
}

uint32 transform_grid_id() {
    return frames[depth].grid_id;
}

bool apply_transform_special(std::string_view text) {
    const transform_special c = parse_transform_special(text.data(), text.size());
    // A malformed special still begins or ends its box, so that the ends
    // that follow pair up as they should; its box is drawn as its
    // enclosing one.
    const bool malformed = c.kind == transform_kind::malformed;
    const transform_kind kind = malformed ? c.form : c.kind;
    switch (kind) {
        case transform_kind::rotate:
        case transform_kind::scale:
            if (depth == max_transform_depth || ignored > 0)
                ++ignored;
            else
                begin_box(malformed ? transform_special{} : c, end_of(kind));
            return true;
        case transform_kind::restore:
        case transform_kind::unscale:
            end_box(kind);
            return true;
        default:
            // Other PostScript is left to the other specials' readers
            // (hyperref's links); nothing here draws it.
            return false;
    }
}

void set_picture_transform(const double m[2][2], double origin_page_x, double origin_page_y) {
    if (ignored > 0) return;
    // The answer is the whole map, graphicx boxes included: it takes the
    // place of the picture's transformation in force, above the boxes.
    const int below = depth > 0 && frames[depth].picture ? depth - 1 : depth;
    if (below == 0 && is_identity(m, origin_page_x, origin_page_y)) return end_picture_transform();
    if (below == max_transform_depth) return;
    frame f;
    f.picture = true;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) f.m[i][j] = snapped(m[i][j]);
    double scale = largest_stretch(f.m);
    // Text scaled beyond reason (or flattened to nothing) is left on the page.
    if (!(scale <= max_glyph_scale && scale >= 1 / max_glyph_scale)) return end_picture_transform();
    const bool same_grid = std::fabs(scale - 1) < same_scale_tolerance;
    if (same_grid) scale = 1;
    f.scale = scale;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) f.to_page.a[i][j] = snapped(f.m[i][j] / scale);
    f.to_page.exact = is_exact(f.to_page.a);
    f.anchor_page_x = origin_page_x;
    f.anchor_page_y = origin_page_y;
    f.anchor_x = origin_x;
    f.anchor_y = origin_y;
    if (same_grid) {
        f.x = frames[0].x;
        f.y = frames[0].y;
        f.grid_id = frames[0].grid_id;
    } else {
        f.x = pixel_axis{0, origin_x, conv * scale};
        f.y = pixel_axis{0, origin_y, conv * scale};
        f.grid_id = ++grids_made;
    }
    const uint32 was = frames[depth].grid_id;
    frames[below + 1] = f;
    depth = below + 1;
    if (was != f.grid_id) snap_to_grid();
}

const pixel_axis& grid_x() {
    return frames[depth].x;
}

const pixel_axis& grid_y() {
    return frames[depth].y;
}

void snap_to_grid() {
    hh = grid_x().pixel_of(h);
    vv = grid_y().pixel_of(v);
}

double glyph_scale() {
    return frames[depth].scale;
}

const pixel_map& grid_to_page() {
    return frames[depth].to_page;
}

void page_position(double x, double y, double* page_x, double* page_y) {
    const frame& f = frames[depth];
    if (depth == 0) {
        *page_x = x;
        *page_y = y;
        return;
    }
    const double dx = x - f.anchor_x, dy = y - f.anchor_y;
    *page_x = f.anchor_page_x + f.to_page.a[0][0] * dx + f.to_page.a[0][1] * dy;
    *page_y = f.anchor_page_y + f.to_page.a[1][0] * dx + f.to_page.a[1][1] * dy;
}

void begin_transform_census() {
    open_census = transform_census{};
}

void note_transform_special(std::string_view text, int page) {
    const transform_special c = parse_transform_special(text.data(), text.size());
    if (page != open_census.page) {
        open_census.page = page;
        open_census.depth = 0;
        open_census.ignored = 0;
    }
    if (c.kind == transform_kind::malformed) {
        if (!open_census.malformed) open_census.first_malformed = quoted_special(text);
        open_census.malformed = true;
    }
    switch (c.kind == transform_kind::malformed ? c.form : c.kind) {
        case transform_kind::rotate:
        case transform_kind::scale:
            if (open_census.depth == max_transform_depth || open_census.ignored > 0) {
                ++open_census.ignored;
                open_census.too_deep = true;
            } else {
                ++open_census.depth;
            }
            return;
        case transform_kind::restore:
        case transform_kind::unscale:
            if (open_census.ignored > 0)
                --open_census.ignored;
            else if (open_census.depth > 0)
                --open_census.depth;
            return;
        default:
            return;
    }
}

void report_transform_census() {
    if (open_census.malformed)
        show_warning(format_message(
            " Rotation and scaling specials that cannot be used are skipped;\n the first: %s",
            open_census.first_malformed.c_str()));
    if (open_census.too_deep)
        show_warning(
            format_message(" Rotations and scalings nested more than %d deep are not applied",
                           max_transform_depth));
}
