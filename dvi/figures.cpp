#include "dvi/figures.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "core/state.h"
#include "dvi/figure_rasters.h"
#include "dvi/paper_size.h"
#include "dvi/render.h"
#include "dvi/specials/figure_specials.h"
#include "dvi/transforms.h"
#include "dvi/turned_rasters.h"
#include "fonts/tex_fonts.h"
#include "platform/gdi.h"

namespace {

// Rasters beyond this many pixels are not drawn (a frame stands for them).
constexpr long long max_figure_pixels = 16LL * 1000 * 1000;
constexpr int max_figure_side = 20000;

std::vector<std::string> header_names;  // the document's header= specials, in order
constexpr std::string_view header_keyword = "header=";

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool is_regular_file(const std::string& path, struct stat* st) {
    return stat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

using tex_lookup = bool (*)(const char* name, std::string* path);

// Beside the DVI file first, then through kpathsea.
bool find_figure_file(const std::string& name, std::string* path, struct stat* st,
                      tex_lookup lookup = find_tex_picture) {
    const std::string beside = name.front() == '/' ? name : directory_of(dvi_path) + "/" + name;
    if (is_regular_file(beside, st)) {
        *path = beside;
        return true;
    }
    return name.front() != '/' && lookup(name.c_str(), path) && is_regular_file(*path, st);
}

// The files of the document's header= specials, those that are found.
std::vector<std::string> header_paths() {
    std::vector<std::string> paths;
    for (const std::string& name : header_names) {
        std::string path;
        struct stat st {};
        if (find_figure_file(name, &path, &st, find_tex_ps_header)) paths.push_back(path);
    }
    return paths;
}

// psfile='s angle= turns the figure within its box, which is not done here.
void warn_of_angle(const figure_special& f) {
    if (f.angle != 0)
        warn_once(f.file + "\nangle",
                  format_message("Figure %s is drawn upright: its angle= is not applied.",
                                 f.file.c_str()));
}

// The figure's box as a frame one pixel wide, as dvips users know it for a
// figure that is not there.
void draw_frame(long long left, long long top_row, int32 width, int32 height) {
    const long long l = left, t = top_row, r = l + width - 1, b = t + height - 1;
    auto x = [](long long c) { return clip_to_client(c, client_width); };
    auto y = [](long long c) { return clip_to_client(c, client_height); };
    SelectObject(window_dc, text_pen);
    MoveTo(window_dc, x(l), y(t));
    LineTo(window_dc, x(r), y(t));
    LineTo(window_dc, x(r), y(b));
    LineTo(window_dc, x(l), y(b));
    LineTo(window_dc, x(l), y(t));
}

// The paper in client coordinates.
pixel_box sheet_box(double dpi) {
    const paper_size paper = document_paper();
    const long long inset = std::llround(tex_origin_inches * dpi);
    const long long origin_row =
        static_cast<long long>(client_height) - (static_cast<long long>(page_height_px) - origin_y);
    return {origin_x - inset, origin_row - inset, std::llround(paper.width_inches * dpi),
            std::llround(paper.height_inches * dpi)};
}

// The paper, or the figure's part on it, relative to the top left corner
// of a figure whose box is `figure` in client coordinates: what lies off the
// paper is never drawn, however large the figure says it is.
pixel_box sheet_of_figure(const pixel_box& figure, double dpi) {
    pixel_box sheet = sheet_box(dpi);
    sheet.left -= figure.left;
    sheet.top -= figure.top;
    return sheet;
}

pixel_box part_on_paper(const pixel_box& figure, double dpi) {
    return pixel_box{0, 0, figure.width, figure.height}.intersection(sheet_of_figure(figure, dpi));
}

int32 pixels_of_bp(double bp, double scale = 1) {
    const double pixels = std::round(bp / big_points_per_inch * pixels_per_inch() * scale);
    return static_cast<int32>(std::clamp(pixels, 1.0, static_cast<double>(max_figure_side)));
}

// A figure inside a turned, scaled or mirrored box: its raster and where
// that raster's top left corner and axes fall on the page.
struct turned_layout {
    int32 width = 0, height = 0;  // the raster Ghostscript draws
    raster_placement place{};
    bool along_axes = false;  // turned by a multiple of 90 degrees or mirrored
};

double sign_of(double v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// The box's corners go through the transformation in force. Along the
// page's axes the raster is drawn at the size its box has on the page, each
// side sharp however the box scales it, and then only turned or mirrored:
// every pixel lands on one. At other angles it is drawn at the box's own
// size on the finest grid the transformation needs and sampled into the
// turned box.
turned_layout layout_in_box(const figure_special& f) {
    const double scale = glyph_scale();
    const int32 width = pixels_of_bp(f.width_bp, scale), height = pixels_of_bp(f.height_bp, scale);
    const pixel_map& map = grid_to_page();
    turned_layout l;
    l.width = width, l.height = height;
    page_position(hh, static_cast<double>(vv) - height, &l.place.origin_x, &l.place.origin_y);
    l.place.origin_y += static_cast<double>(client_height) - page_height_px;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) l.place.a[i][j] = map.a[i][j];
    const bool upright = map.a[0][1] == 0 && map.a[1][0] == 0;
    const bool quarter_turned = map.a[0][0] == 0 && map.a[1][1] == 0;
    if (!upright && !quarter_turned) return l;
    l.along_axes = true;
    // Corners off the pixel grid (a box scaled by another factor along each
    // axis) round to the nearest pixel, as the upright figure's sides do.
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (double u : {0.0, double(width)})
        for (double w : {0.0, double(height)}) {
            const double x = l.place.origin_x + map.a[0][0] * u + map.a[0][1] * w;
            const double y = l.place.origin_y + map.a[1][0] * u + map.a[1][1] * w;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    const page_block box{std::llround(left), std::llround(top), std::llround(right),
                         std::llround(bottom)};
    const long long page_width = std::max(1LL, box.right - box.left);
    const long long page_height = std::max(1LL, box.bottom - box.top);
    l.width = static_cast<int32>(
        std::min<long long>(upright ? page_width : page_height, max_figure_side));
    l.height = static_cast<int32>(
        std::min<long long>(upright ? page_height : page_width, max_figure_side));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) l.place.a[i][j] = sign_of(map.a[i][j]);
    // The raster's top left corner is the page box's corner its axes leave.
    const bool from_right = l.place.a[0][0] < 0 || l.place.a[0][1] < 0;
    const bool from_bottom = l.place.a[1][0] < 0 || l.place.a[1][1] < 0;
    l.place.origin_x = static_cast<double>(from_right ? box.left + page_width : box.left);
    l.place.origin_y = static_cast<double>(from_bottom ? box.top + page_height : box.top);
    return l;
}

// The frame of a figure that is not drawn, turned with its box.
void draw_turned_frame(const turned_layout& l) {
    if (l.along_axes) {
        const page_block b = covered_block(l.width, l.height, l.place);
        draw_frame(b.left, b.top, static_cast<int32>(b.right - b.left),
                   static_cast<int32>(b.bottom - b.top));
        return;
    }
    // Through the centres of the box's corner pixels.
    const double us[4] = {0.5, l.width - 0.5, l.width - 0.5, 0.5};
    const double ws[4] = {0.5, 0.5, l.height - 0.5, l.height - 0.5};
    SelectObject(window_dc, text_pen);
    for (int i = 0; i <= 4; ++i) {
        const int k = i % 4;
        const double x = l.place.origin_x + l.place.a[0][0] * us[k] + l.place.a[0][1] * ws[k];
        const double y = l.place.origin_y + l.place.a[1][0] * us[k] + l.place.a[1][1] * ws[k];
        const int16 cx = clip_to_client(static_cast<long long>(std::floor(x)), client_width);
        const int16 cy = clip_to_client(static_cast<long long>(std::floor(y)), client_height);
        if (i == 0)
            MoveTo(window_dc, cx, cy);
        else
            LineTo(window_dc, cx, cy);
    }
}

page_block block_of(const pixel_box& b) {
    return {b.left, b.top, b.right(), b.bottom()};
}

page_block intersection(const page_block& a, const page_block& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The raster's pixels, inside its box or beyond, that land in `block`, for a
// layout along the axes (whose map, a turn or a mirroring, is undone by its
// transpose).
pixel_box raster_region(const turned_layout& l, const page_block& block) {
    const double(&a)[2][2] = l.place.a;
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (long long x : {block.left, block.right})
        for (long long y : {block.top, block.bottom}) {
            const double dx = static_cast<double>(x) - l.place.origin_x;
            const double dy = static_cast<double>(y) - l.place.origin_y;
            const double u = a[0][0] * dx + a[1][0] * dy, w = a[0][1] * dx + a[1][1] * dy;
            left = std::min(left, u), right = std::max(right, u);
            top = std::min(top, w), bottom = std::max(bottom, w);
        }
    return pixel_box{std::llround(left), std::llround(top), std::llround(right - left),
                     std::llround(bottom - top)};
}

pixel_box raster_part(const turned_layout& l, const page_block& block) {
    return raster_region(l, block).intersection(pixel_box{0, 0, l.width, l.height});
}

// The placement of the raster of `part`, whose top left pixel is that of
// the figure's raster at (part.left, part.top).
raster_placement placement_of(const turned_layout& l, const pixel_box& part) {
    raster_placement place = l.place;
    place.origin_x += place.a[0][0] * part.left + place.a[0][1] * part.top;
    place.origin_y += place.a[1][0] * part.left + place.a[1][1] * part.top;
    return place;
}

// The figure's file, or false after the one warning that it is missing. A
// file found is warned of an angle= it cannot apply.
bool find_or_warn(const figure_special& f, std::string* path, struct stat* st) {
    if (!find_figure_file(f.file, path, st)) {
        warn_once(f.file, format_message("Figure file %s not found.", f.file.c_str()));
        return false;
    }
    warn_of_angle(f);
    return true;
}

// What an unclipped figure paints, unless that is more than a raster may
// hold (a whole sheet at a printer's resolution): then its box, as clipped.
pixel_box within_limit(const pixel_box& painted, const pixel_box& box) {
    return painted.width * painted.height > max_figure_pixels ? box : painted;
}

void warn_not_drawn(const figure_special& f) {
    warn_once(f.file,
              format_message("Figure %s could not be drawn by Ghostscript.", f.file.c_str()));
}

// What Ghostscript is asked for the figure: `part` of its `whole` box.
figure_raster_request request_for(const figure_special& f, const std::string& path,
                                  const struct stat& st, const pixel_box& whole,
                                  const pixel_box& part) {
    figure_raster_request request;
    request.path = path;
    request.file = st;
    request.llx = f.llx, request.lly = f.lly, request.urx = f.urx, request.ury = f.ury;
    request.whole = whole;
    request.part = part;
    request.header_names = header_names;
    request.header_paths = header_paths;
    return request;
}

// The figure's raster for `part` of its `whole` box: ready, still being
// made (nothing is drawn for it yet), or failed after the one warning why.
figure_raster raster_or_warn(const figure_special& f, const std::string& path,
                             const struct stat& st, const pixel_box& whole, const pixel_box& part) {
    if (part.width * part.height > max_figure_pixels) {
        warn_once(f.file, format_message("Figure %s is too large to draw.", f.file.c_str()));
        return {};
    }
    const figure_raster r = find_figure_raster(request_for(f, path, st, whole, part));
    if (r.state == figure_raster_state::failed) warn_not_drawn(f);
    return r;
}

void draw_figure_in_box(const figure_special& f) {
    const turned_layout l = layout_in_box(f);
    std::string path;
    struct stat st {};
    if (!find_or_warn(f, &path, &st)) {
        draw_turned_frame(l);
        return;
    }
    // Only the part in the client is put on it, but the raster is the same
    // whatever part shows: along the axes, the raster's part on the paper, as
    // for an upright figure, and unless clipped all it paints there; at other
    // angles, the whole raster, cut to its box.
    const page_block sheet = block_of(sheet_box(pixels_per_inch()));
    const page_block on_paper = intersection(covered_block(l.width, l.height, l.place), sheet);
    if (on_paper.empty()) return;
    const pixel_box whole{0, 0, l.width, l.height};
    pixel_box part = l.along_axes ? raster_part(l, on_paper) : whole;
    if (part.empty()) return;
    if (!f.clip && l.along_axes) {
        figure_raster_request on_sheet = request_for(f, path, st, whole, part);
        on_sheet.sheet = raster_region(l, sheet);
        const figure_painted_part painted = find_painted_part(on_sheet);
        if (painted.state == figure_raster_state::pending) return;
        if (painted.state == figure_raster_state::failed) {
            warn_not_drawn(f);
            draw_turned_frame(l);
            return;
        }
        part = within_limit(painted.part, part);
    }
    const raster_placement place = placement_of(l, part);
    const page_block shown = intersection(
        intersection(
            covered_block(static_cast<int>(part.width), static_cast<int>(part.height), place),
            sheet),
        page_block{0, 0, client_width, client_height});
    if (shown.empty()) return;
    const figure_raster r = raster_or_warn(f, path, st, whole, part);
    if (r.state == figure_raster_state::pending) return;
    if (r.state == figure_raster_state::failed) {
        draw_turned_frame(l);
        return;
    }
    const placed_rgb placed = place_raster(*r.raster, place, shown);
    MultiplyImage(window_dc, static_cast<int16>(shown.left), static_cast<int16>(shown.top),
                  static_cast<int16>(shown.right - shown.left),
                  static_cast<int16>(shown.bottom - shown.top), placed.rgb.data());
}

}  // namespace

void note_figure_header_special(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (!s.starts_with(header_keyword)) return;
    s.remove_prefix(header_keyword.size());
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    const std::string name(s);
    if (name.empty() || name.find('\0') != std::string::npos) return;
    if (std::find(header_names.begin(), header_names.end(), name) == header_names.end())
        header_names.push_back(name);
}

void forget_figure_headers() {
    header_names.clear();
}

bool draw_figure_special(const char* text, std::size_t length) {
    if (!is_figure_special(text, length)) return false;
    // A pass that draws nothing (reading a page's text) runs no Ghostscript.
    if (window_dc == 0) return true;
    const std::optional<figure_special> f = parse_figure_special(text, length);
    if (!f) {
        warn_once(std::string(text, length), "A figure special is malformed; it is not drawn.");
        return true;
    }
    if (dvi_num <= 0) return true;
    if (transform_active()) {
        draw_figure_in_box(*f);
        return true;
    }
    const int32 width = pixels_of_bp(f->width_bp), height = pixels_of_bp(f->height_bp);
    // The lower left corner is at the current position, counted as
    // draw_rule counts, in 64 bits so that no far position wraps.
    const long long left = hh;
    const long long top_row = static_cast<long long>(client_height) -
                              (static_cast<long long>(page_height_px) - vv) - height;
    const pixel_box figure{left, top_row, width, height};
    std::string path;
    struct stat st {};
    if (!find_or_warn(*f, &path, &st)) {
        draw_frame(left, top_row, width, height);
        return true;
    }
    // dvips clips a figure to its box only when the special says clip; else
    // all it paints on the paper is drawn, wherever that lies.
    pixel_box part = part_on_paper(figure, pixels_per_inch());
    if (!f->clip && !part.empty()) {
        figure_raster_request on_sheet = request_for(*f, path, st, figure, part);
        on_sheet.sheet = sheet_of_figure(figure, pixels_per_inch());
        const figure_painted_part painted = find_painted_part(on_sheet);
        if (painted.state == figure_raster_state::pending) return true;
        if (painted.state == figure_raster_state::failed) {
            warn_not_drawn(*f);
            draw_frame(left, top_row, width, height);
            return true;
        }
        part = within_limit(painted.part, part);
    }
    const pixel_box client{0, 0, client_width, client_height};
    // Off the paper or off the client area: nothing to draw, nothing to run.
    if (part.empty() || pixel_box{left + part.left, top_row + part.top, part.width, part.height}
                            .intersection(client)
                            .empty())
        return true;
    const figure_raster r = raster_or_warn(*f, path, st, figure, part);
    if (r.state == figure_raster_state::pending) return true;
    if (r.state == figure_raster_state::failed) {
        draw_frame(left, top_row, width, height);
        return true;
    }
    const rgb_raster* raster = r.raster;
    // Only partly in the window, the figure is still drawn whole (and kept);
    // MultiplyImage puts on the client only what falls on it.
    MultiplyImage(window_dc, static_cast<int16>(left + part.left),
                  static_cast<int16>(top_row + part.top), static_cast<int16>(part.width),
                  static_cast<int16>(part.height), raster->rgb.data());
    return true;
}
