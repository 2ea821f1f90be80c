#include "dvi/postscript_layer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/smoothing.h"
#include "dvi/ghostscript.h"
#include "dvi/layer_raster.h"
#include "dvi/page_scan.h"
#include "dvi/paper_size.h"
#include "dvi/render.h"
#include "dvi/specials/postscript_specials.h"
#include "dvi/transforms.h"
#include "fonts/tex_fonts.h"
#include "platform/desktop.h"
#include "platform/gdi.h"

namespace {

// A special longer than this is cut there, as no picture needs it.
constexpr std::size_t layer_special_limit = layer_census_text_limit;
// A page's PostScript, or the literal headers, beyond this are not run.
constexpr std::size_t max_program_bytes = 64u << 20;
constexpr std::size_t max_header_file_bytes = 16u << 20;
constexpr std::size_t max_cached_bytes = 256u << 20;
constexpr double unit_magnification = 1000.0;
// A paper side beyond this many pixels is not drawn.
constexpr double max_paper_side = 20000;

// dvips's own prologues, around the document's header= files as dvips orders them.
constexpr const char* first_prologue = "tex.pro";
constexpr const char* later_prologues[] = {"texps.pro", "special.pro", "color.pro"};
constexpr std::string_view header_keyword = "header=";

struct page_census {
    bool has_code = false;
    dvips_colour_stack colours;  // in force as the page begins
};

// What the open document's specials say about its layers.
struct document_census {
    std::vector<page_census> pages;
    dvips_colour_stack running;
    std::vector<std::string> literal_headers;
    std::size_t literal_bytes = 0;
    std::vector<std::string> header_names;
};
document_census census;

struct layer_key {
    int page = 0;
    long long micro_dpi = 0;
    bool smooth = false;
    auto operator<=>(const layer_key&) const = default;
};

std::map<layer_key, std::shared_ptr<const layer_raster>> layers;
std::map<layer_key, platform::BackgroundJobId> running_jobs;
bool window_paint = false;  // inside layers_off_the_window_thread
// A job of a document that has since been closed or reloaded is not taken.
std::uint64_t document_generation = 0;
std::size_t cached_bytes = 0;
std::set<int> failed_pages, warned_pages;  // failed at some Size: never run again
std::optional<std::string> prologue_text;  // read at the first layer of a document
bool prologues_missing = false, prologues_warned = false;

// The render_page pass in progress.
struct layer_pass {
    bool owner = false;
    bool recording = false;  // writing the page's program, drawing nothing
    std::vector<placed_code> record;
    std::size_t record_bytes = 0;
    dvips_colour_stack colours;
    std::shared_ptr<const layer_raster> layer;
    uint32 special = 0;
    long long inset = 0;
};
layer_pass pass;

bool page_has_code(int page) {
    return page >= 0 && static_cast<std::size_t>(page) < census.pages.size() &&
           census.pages[static_cast<std::size_t>(page)].has_code;
}

// The Size's pixels per inch of the device (unmagnified), as dvips's Resolution.
double dots_per_inch() {
    if (dvi_num <= 0 || dvi_den <= 0 || dvi_mag <= 0) return 0;
    return pixels_per_inch() * unit_magnification / dvi_mag;
}

bool smooth_layer() {
    return smooth_factor_for(font_resolution) != 0;
}

layer_key key_of(int page) {
    return {page, std::llround(dots_per_inch() * 1e6), smooth_layer()};
}

bool read_file(const std::string& path, std::string* text) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > max_header_file_bytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A document's header comes from its own folder or the TeX installation:
// never a path of its choosing elsewhere, whose text the page could show.
bool find_header(const std::string& name, std::string* path) {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    struct stat st {};
    const std::string beside = directory_of(dvi_path) + "/" + name;
    if (stat(beside.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        *path = beside;
        return true;
    }
    return find_tex_ps_header(name.c_str(), path);
}

bool add_prologue(const char* name, std::string* out) {
    std::string path, text;
    if (!find_tex_ps_header(name, &path) || !read_file(path, &text)) return false;
    *out += text;
    *out += "\n";
    return true;
}

// tex.pro, the document's headers, then texps.pro, special.pro and color.pro;
// a header that cannot be found is left out, as dvips goes on without it.
const std::string* prologues() {
    if (prologue_text) return &*prologue_text;
    if (prologues_missing) return nullptr;
    std::string text;
    bool found = add_prologue(first_prologue, &text);
    for (const std::string& name : census.header_names) {
        std::string path, header;
        if (find_header(name, &path) && read_file(path, &header)) text += header + "\n";
    }
    for (const char* name : later_prologues) found = add_prologue(name, &text) && found;
    if (!found) {
        prologues_missing = true;
        return nullptr;
    }
    prologue_text = std::move(text);
    return &*prologue_text;
}

// Counted only while warnings are on: turned on later, a repaint tells.
void warn_of_failure(int page) {
    if (warnings_suppressed != 0 || !warned_pages.insert(page).second) return;
    show_warning(format_message(
        "The PostScript pictures of page %d could not be drawn by Ghostscript; the page is "
        "shown without them.",
        page + 1));
}

void warn_of_missing_prologues() {
    if (warnings_suppressed != 0 || prologues_warned) return;
    prologues_warned = true;
    show_warning(
        "The document's PostScript pictures are not drawn: dvips's prologues (tex.pro, "
        "special.pro, color.pro) are not found in a TeX installation.");
}

// The page read once more, drawing nothing, for its specials at their places.
bool record_page(int page) {
    const int32 kept_h = h, kept_v = v, kept_hh = hh, kept_vv = vv;
    const int32 kept_glyph_x = glyph_x, kept_glyph_y = glyph_y;
    const HGLOBAL kept_font = current_font;
    const HDC kept_dc = window_dc;
    const char_observer kept_observer = observe_char;
    const long kept_place = std::ftell(dvi_file);
    window_dc = 0;
    observe_char = [](uint32) { return false; };
    pass.recording = true;
    pass.special = 0;
    pass.record.clear();
    pass.record_bytes = 0;
    pass.colours = census.pages[static_cast<std::size_t>(page)].colours;
    // A page that fails shows its error when it is drawn, not twice.
    captured_messages messages;
    const bool read = render_page(static_cast<int16>(page)) == 0;
    messages.stop();
    messages.replay_warnings();
    pass.recording = false;
    observe_char = kept_observer;
    window_dc = kept_dc;
    std::clearerr(dvi_file);
    if (kept_place >= 0) std::fseek(dvi_file, kept_place, SEEK_SET);
    current_font = kept_font;
    h = kept_h, v = kept_v, hh = kept_hh, vv = kept_vv;
    glyph_x = kept_glyph_x, glyph_y = kept_glyph_y;
    return read && pass.record_bytes <= max_program_bytes;
}

// The page's program, or null when it cannot be written.
std::optional<layer_request> request_for(int page) {
    const double dpi = dots_per_inch();
    const std::string* prologue = prologues();
    if (prologue == nullptr) {
        warn_of_missing_prologues();
        return std::nullopt;
    }
    const paper_size paper = document_paper();
    const double width = std::round(paper.width_inches * dpi);
    const double height = std::round(paper.height_inches * dpi);
    if (!(dpi > 0) ||
        !(width >= 1 && width <= max_paper_side && height >= 1 && height <= max_paper_side))
        return std::nullopt;
    pass.inset = std::llround(dpi);
    // A page that cannot be read, or whose PostScript is beyond reason, is
    // not read again at every paint.
    if (!record_page(page)) {
        failed_pages.insert(page);
        return std::nullopt;
    }
    layer_request r;
    r.program.prologues = {*prologue};
    r.program.literal_headers = census.literal_headers;
    r.program.dots_per_inch = dpi;
    r.program.paper_width_bp = paper.width_inches * big_points_per_inch;
    r.program.paper_height_bp = paper.height_inches * big_points_per_inch;
    r.program.magnification = dvi_mag;
    r.program.page_number = page + 1;
    r.program.page_ordinal = page + 1;
    r.program.colour_at_start = census.pages[static_cast<std::size_t>(page)].colours.current();
    r.program.specials = std::move(pass.record);
    r.width = static_cast<int>(width);
    r.height = static_cast<int>(height);
    r.anti_aliased = smooth_layer();
    r.time_limit_ms = figure_time_limit_ms;
    return r;
}

void keep(const layer_key& key, std::shared_ptr<const layer_raster> layer) {
    if (cached_bytes + layer->rgb.size() > max_cached_bytes) {
        layers.clear();
        cached_bytes = 0;
    }
    cached_bytes += layer->rgb.size();
    layers[key] = std::move(layer);
}

// Ghostscript's answer for the page, kept or remembered as a failure.
void take(const layer_key& key, std::shared_ptr<const layer_raster> layer) {
    if (layer->drawn)
        keep(key, std::move(layer));
    else
        failed_pages.insert(key.page);
}

void prefetch_layer(int page);

void start_layer_job(const layer_key& key, layer_request request) {
    auto asked = std::make_shared<const layer_request>(std::move(request));
    auto answer = std::make_shared<std::shared_ptr<const layer_raster>>();
    const std::uint64_t generation = document_generation;
    running_jobs[key] = platform::start_background_job(
        [asked, answer](std::stop_token stop) { *answer = draw_layer(*asked, stop); },
        [key, answer, generation] {
            if (generation != document_generation) return;
            running_jobs.erase(key);
            if (*answer) take(key, *answer);
            if (layer_arrived != nullptr) layer_arrived();
            if (key.page == current_page && key == key_of(key.page)) prefetch_layer(key.page + 1);
        });
}

// The next page's layer, made while the shown one is read, so that turning
// to it shows its pictures at once. Never inside a pass over a page (a box
// raised while a page is drawn runs jobs' dones too): reading one page for
// its program in the middle of another would lose that one's place.
void prefetch_layer(int page) {
    if (pass.owner || pass.recording || page >= page_count || !page_has_code(page)) return;
    const layer_key key = key_of(page);
    if (layers.count(key) != 0 || failed_pages.count(page) != 0 || running_jobs.count(key) != 0)
        return;
    std::optional<layer_request> request = request_for(page);
    if (request) start_layer_job(key, std::move(*request));
}

// The page's layer at the Size: made now, or (in a paint of the window)
// started off its thread when there is none yet.
std::shared_ptr<const layer_raster> layer_for(int page) {
    const layer_key key = key_of(page);
    if (const auto found = layers.find(key); found != layers.end()) return found->second;
    if (failed_pages.count(page) != 0 || running_jobs.count(key) != 0) return nullptr;
    std::optional<layer_request> request = request_for(page);
    if (!request) return nullptr;
    if (window_paint && layers_in_background) {
        start_layer_job(key, std::move(*request));
        return nullptr;
    }
    take(key, draw_layer(*request));
    const auto found = layers.find(key);
    return found == layers.end() ? nullptr : found->second;
}

// A pass that draws nothing uses the layer of either smoothing.
std::shared_ptr<const layer_raster> kept_layer(int page) {
    layer_key key = key_of(page);
    for (bool smooth : {key.smooth, !key.smooth}) {
        key.smooth = smooth;
        if (const auto found = layers.find(key); found != layers.end()) return found->second;
    }
    return nullptr;
}

// The position in the page's space of dvips: pixels from the paper's
// corner, the DVI origin one inch in. The page is read with no graphicx box
// applied, so hh is dvips's own, on the page's grid; dvips's vv follows v
// rounded more closely than the page's drift rule does (a difference that a
// scaled box around a picture shows magnified).
void page_space_position(int64_t* x, int64_t* y) {
    *x = static_cast<int64_t>(hh) - origin_x + pass.inset;
    *y = static_cast<int64_t>(trunc_to_int32(v * conv + rounding_addend)) + pass.inset;
}

void record_special(std::string_view text) {
    const layer_special s = read_layer_special(text);
    placed_code placed;
    placed.special = pass.special;
    switch (s.kind) {
        case layer_special_kind::none:
        case layer_special_kind::literal_header:
            return;
        case layer_special_kind::colour:
            placed.code = pass.colours.apply(text);
            break;
        case layer_special_kind::code:
        case layer_special_kind::transform:
            placed.code = s.code;
            placed.at_current_point = s.at_current_point;
            if (s.at_current_point) page_space_position(&placed.x, &placed.y);
            break;
    }
    pass.record_bytes += placed.code.size();
    if (pass.record_bytes <= max_program_bytes) pass.record.push_back(std::move(placed));
}

// The picture's transformation after this special, for the text that follows.
void follow_answer() {
    const auto found = pass.layer->after.find(pass.special);
    if (found == pass.layer->after.end()) return;
    const ps_matrix& r = found->second;
    const double m[2][2] = {{r.a, r.c}, {r.b, r.d}};
    const double inset = static_cast<double>(pass.inset);
    set_picture_transform(m, origin_x + (r.a + r.c) * inset + r.tx - inset,
                          origin_y + (r.b + r.d) * inset + r.ty - inset);
}

}  // namespace

bool layers_in_background = false;
void (*layer_arrived)() = nullptr;

layers_off_the_window_thread::layers_off_the_window_thread() {
    window_paint = true;
}

layers_off_the_window_thread::~layers_off_the_window_thread() {
    window_paint = false;
}

void begin_layer_census() {
    forget_page_layers();
}

void note_layer_special(std::string_view text, int page) {
    if (page < 0) return;
    while (census.pages.size() <= static_cast<std::size_t>(page))
        census.pages.push_back(page_census{false, census.running});
    page_census& p = census.pages[static_cast<std::size_t>(page)];
    const layer_special s = read_layer_special(text);
    switch (s.kind) {
        case layer_special_kind::code:
            p.has_code = true;
            return;
        case layer_special_kind::colour:
            census.running.apply(text);
            return;
        case layer_special_kind::literal_header:
            census.literal_bytes += s.code.size();
            if (census.literal_bytes <= max_program_bytes) census.literal_headers.push_back(s.code);
            return;
        default:
            break;
    }
    std::string_view rest = text;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (!rest.starts_with(header_keyword)) return;
    rest.remove_prefix(header_keyword.size());
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    const std::string name(rest);
    if (name.empty() || name.find('\0') != std::string::npos) return;
    if (std::find(census.header_names.begin(), census.header_names.end(), name) ==
        census.header_names.end())
        census.header_names.push_back(name);
}

void forget_page_layers() {
    for (const auto& [key, job] : running_jobs) platform::cancel_background_job(job);
    running_jobs.clear();
    ++document_generation;
    census = document_census{};
    layers.clear();
    cached_bytes = 0;
    failed_pages.clear();
    warned_pages.clear();
    prologue_text.reset();
    prologues_missing = false;
    prologues_warned = false;
}

bool reading_page_for_layer() {
    return pass.recording;
}

std::size_t layer_special_text_limit() {
    return pass.recording ? layer_special_limit : special_text_limit;
}

page_layer_pass::page_layer_pass(int page) {
    if (pass.recording) return;  // the reading of the page for its program
    pass.owner = true;
    pass.special = 0;
    pass.layer = nullptr;
    if (!page_has_code(page)) return;
    pass.inset = std::llround(dots_per_inch());
    pass.layer = window_dc != 0 ? layer_for(page) : kept_layer(page);
    pass.special = 0;  // counted again by the pass itself
    if (window_dc != 0 && failed_pages.count(page) != 0) warn_of_failure(page);
}

page_layer_pass::~page_layer_pass() {
    if (pass.recording) return;
    pass.owner = false;
    pass.layer = nullptr;
}

void draw_page_layer() {
    if (!pass.owner || !pass.layer || window_dc == 0 || pass.layer->rgb.empty()) return;
    const layer_raster& l = *pass.layer;
    const long long origin_row =
        static_cast<long long>(client_height) - (static_cast<long long>(page_height_px) - origin_y);
    const long long left = origin_x - pass.inset - l.space_x + l.left;
    const long long top = origin_row - pass.inset - l.space_y + l.top;
    // Beyond what the 16-bit drawing calls reach the layer is off the client anyway.
    if (left < INT16_MIN || top < INT16_MIN || left > INT16_MAX || top > INT16_MAX ||
        left + l.width > INT16_MAX || top + l.height > INT16_MAX)
        return;
    MultiplyImage(window_dc, static_cast<int16>(left), static_cast<int16>(top),
                  static_cast<int16>(l.width), static_cast<int16>(l.height), l.rgb.data());
}

void follow_layer_special(std::string_view text) {
    if (!pass.owner && !pass.recording) return;
    ++pass.special;
    if (pass.recording) return record_special(text);
    if (!pass.layer) return;
    const layer_special_kind kind = read_layer_special(text).kind;
    if (kind == layer_special_kind::code || kind == layer_special_kind::colour) follow_answer();
}
