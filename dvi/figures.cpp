#include "dvi/figures.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "core/state.h"
#include "dvi/figure_command.h"
#include "dvi/ghostscript.h"
#include "fonts/tex_fonts.h"
#include "platform/gdi.h"
#include "platform/user.h"

int figure_time_limit_ms = 5000;

namespace {

constexpr double bp_per_inch = 72.0;
constexpr double dvi_units_per_inch_at_unit_ratio = 254000.0;  // tenths of a micrometre
// Rasters beyond this many pixels are not drawn (a frame stands for them).
constexpr long long max_figure_pixels = 16LL * 1000 * 1000;
constexpr int max_figure_side = 20000;
constexpr std::size_t max_figure_file_bytes = 64u << 20;
constexpr std::size_t max_cached_bytes = 256u << 20;
constexpr std::uint8_t white = 255;

// A figure as Ghostscript drew it; no raster when it could not be drawn.
struct drawn_figure {
    std::optional<rgb_raster> raster;
};

std::map<std::string, drawn_figure> cache;
std::size_t cached_bytes = 0;
std::set<std::string> warned;  // documents' figure files already warned of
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
    const std::string beside =
        name.front() == '/' ? name : directory_of(dvi_path) + "/" + name;
    if (is_regular_file(beside, st)) {
        *path = beside;
        return true;
    }
    return name.front() != '/' && lookup(name.c_str(), path) && is_regular_file(*path, st);
}

// The PostScript of an EPS file; a DOS EPS binary header leads to it.
std::optional<std::string> read_postscript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return std::nullopt;
    const unsigned char dos_magic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
    if (bytes.size() >= 12 && std::equal(dos_magic, dos_magic + 4, bytes.begin(),
                                         [](unsigned char a, char b) {
                                             return a == static_cast<unsigned char>(b);
                                         })) {
        auto le32 = [&](std::size_t at) {
            std::uint32_t v = 0;
            for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
            return static_cast<std::size_t>(v);
        };
        const std::size_t start = le32(4), length = le32(8);
        if (start > bytes.size() || length > bytes.size() - start) return std::nullopt;
        return bytes.substr(start, length);
    }
    return bytes;
}

// Each header as a string run inside stopped: a prologue that fails (one
// written for dvips's own dictionaries, say) leaves the figure to be drawn.
std::string header_programs() {
    std::string program;
    for (const std::string& name : header_names) {
        std::string path;
        struct stat st {};
        if (!find_figure_file(name, &path, &st, find_tex_ps_header) ||
            static_cast<std::size_t>(st.st_size) > max_figure_file_bytes)
            continue;
        const std::optional<std::string> text = read_postscript(path);
        if (!text) continue;
        static constexpr char hex[] = "0123456789abcdef";
        program += "mark { <";
        for (std::size_t i = 0; i < text->size(); ++i) {
            const auto c = static_cast<unsigned char>((*text)[i]);
            program += hex[c >> 4];
            program += hex[c & 15];
            if (i % 64 == 63) program += '\n';
        }
        program += "> cvx exec } stopped cleartomark\n";
    }
    return program;
}

// The figure's box, scaled to width x height pixels, in a save and restore
// of its own, its showpage made harmless as dvips makes it.
std::string figure_program(const figure_command& f, const std::string& eps, int width,
                           int height) {
    char head[256];
    std::snprintf(head, sizeof head,
                  "/FolioVueFigureState save def\n/showpage {} def\n"
                  "%.6f %.6f scale %.6f %.6f translate\n%%%%BeginDocument\n",
                  width / (f.urx - f.llx), height / (f.ury - f.lly), -f.llx, -f.lly);
    return header_programs() + head + eps + "\n%%EndDocument\nFolioVueFigureState restore\nshowpage\n";
}

// Counted only while warnings are on: turned on later, a repaint tells.
void warn_once(const std::string& name, const char* text) {
    if (warnings_suppressed != 0) return;
    if (!warned.insert(std::string(dvi_path) + "\n" + name).second) return;
    show_warning(text);
}

int16 clipped(long long p, int16 extent) {
    return static_cast<int16>(std::clamp<long long>(p, -1, extent + 1));
}

// The figure's box as a frame one pixel wide, as dvips users know it for a
// figure that is not there.
void draw_frame(long long left, long long top_row, int32 width, int32 height) {
    const long long l = left, t = top_row, r = l + width - 1, b = t + height - 1;
    auto x = [](long long c) { return clipped(c, client_width); };
    auto y = [](long long c) { return clipped(c, client_height); };
    SelectObject(window_dc, text_pen);
    MoveTo(window_dc, x(l), y(t));
    LineTo(window_dc, x(r), y(t));
    LineTo(window_dc, x(r), y(b));
    LineTo(window_dc, x(l), y(b));
    LineTo(window_dc, x(l), y(t));
}

// The raster's ink over the page: white is left out, so the page shows
// through the figure's background.
void draw_raster(const rgb_raster& r, long long left, long long top_row) {
    for (int y = 0; y < r.height; ++y) {
        const long long row = top_row + y;
        if (row < 0 || row >= client_height) continue;
        for (int x = 0; x < r.width; ++x) {
            const long long column = left + x;
            if (column < 0 || column >= client_width) continue;
            const std::uint8_t* p = &r.rgb[(static_cast<std::size_t>(y) * r.width + x) * 3];
            if (p[0] == white && p[1] == white && p[2] == white) continue;
            SetPixel(window_dc, static_cast<int16>(column), static_cast<int16>(row),
                     RGB(p[0], p[1], p[2]));
        }
    }
}

const drawn_figure& drawn(const figure_command& f, const std::string& path,
                          const struct stat& st, int width, int height) {
    char key_tail[256];
    std::snprintf(key_tail, sizeof key_tail, "\n%lld.%ld\n%g %g %g %g\n%dx%d",
                  static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec, f.llx, f.lly,
                  f.urx, f.ury, width, height);
    std::string key = path + key_tail;
    for (const std::string& name : header_names) key += "\n" + name;
    auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    drawn_figure d;
    if (static_cast<std::size_t>(st.st_size) <= max_figure_file_bytes) {
        if (std::optional<std::string> eps = read_postscript(path))
            d.raster = run_ghostscript(figure_program(f, *eps, width, height), width, height,
                                       figure_time_limit_ms);
    }
    const std::size_t bytes = d.raster ? d.raster->rgb.size() : 0;
    if (cached_bytes + bytes > max_cached_bytes) {
        cache.clear();
        cached_bytes = 0;
    }
    cached_bytes += bytes;
    return cache.emplace(key, std::move(d)).first->second;
}

int32 pixels_of_bp(double bp) {
    const double ppi = conv * dvi_units_per_inch_at_unit_ratio * dvi_den / dvi_num;
    const double pixels = std::round(bp / bp_per_inch * ppi);
    return static_cast<int32>(std::clamp(pixels, 1.0, static_cast<double>(max_figure_side)));
}

}  // namespace

void note_header_special(const char* text, std::size_t length) {
    std::string_view s(text, length);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    if (!s.starts_with(header_keyword)) return;
    s.remove_prefix(header_keyword.size());
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    const std::string name(s);
    if (name.empty() || name.find('\0') != std::string::npos) return;
    if (std::find(header_names.begin(), header_names.end(), name) == header_names.end())
        header_names.push_back(name);
}

void forget_header_specials() { header_names.clear(); }

bool draw_figure_command(const char* text, std::size_t length) {
    if (!is_figure_command(text, length)) return false;
    // A pass that draws nothing (reading a page's text) runs no Ghostscript.
    if (window_dc == 0) return true;
    const std::optional<figure_command> f = parse_figure_command(text, length);
    if (!f) {
        warn_once(std::string(text, length), "A figure special is malformed; it is not drawn.");
        return true;
    }
    if (dvi_num <= 0) return true;
    const int32 width = pixels_of_bp(f->width_bp), height = pixels_of_bp(f->height_bp);
    // The lower left corner is at the current position, counted as
    // draw_rule counts, in 64 bits so that no far position wraps.
    const long long left = hh;
    const long long top_row =
        static_cast<long long>(client_height) - (static_cast<long long>(page_height_px) - vv) -
        height;
    std::string path;
    struct stat st {};
    if (!find_figure_file(f->file, &path, &st)) {
        warn_once(f->file, format_message("Figure file %s not found.", f->file.c_str()));
        draw_frame(left, top_row, width, height);
        return true;
    }
    // Off the client area altogether: nothing to draw, nothing to run.
    if (left + width <= 0 || left >= client_width || top_row + height <= 0 ||
        top_row >= client_height)
        return true;
    if (static_cast<long long>(width) * height > max_figure_pixels) {
        warn_once(f->file, format_message("Figure %s is too large to draw.", f->file.c_str()));
        draw_frame(left, top_row, width, height);
        return true;
    }
    const drawn_figure& d = drawn(*f, path, st, width, height);
    if (!d.raster) {
        warn_once(f->file, format_message("Figure %s could not be drawn by Ghostscript.",
                                          f->file.c_str()));
        draw_frame(left, top_row, width, height);
        return true;
    }
    draw_raster(*d.raster, left, top_row);
    return true;
}
