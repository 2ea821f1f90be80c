// Targets are collected once at open; link areas each time a page is drawn,
// from the boxes of the glyphs and rules set while a link is open: on each
// line from its first ink to its last, the blanks between words included,
// then made as high as the text of that line, as hyperref's PDF links are.
#include "dvi/links.h"

#include <algorithm>
#include <unordered_map>

#include "dvi/specials/link_specials.h"

namespace {

// Open hypertex elements kept; deeper ones are counted only.
constexpr std::size_t max_open_elements = 64;
// Lines of a page whose height is kept; a page of more lines is no text.
constexpr std::size_t max_page_lines = 4096;

// Whether the open document has link specials: only then are the page's
// lines measured.
bool document_has_links = false;

std::unordered_map<std::string, link_target> targets;

// The dvips driver's region started by H.S at open time, for a /DEST.
int32 region_start_v = 0;

// The page being drawn, or last drawn.
struct drawing_links {
    bool drawing = false;
    int page = -1;
    std::vector<page_link> links;
    // The view the boxes were measured in.
    int32 origin_x = 0;
    int32 row_offset = 0;
    // Index into links of each open hypertex element, -1 for a target.
    std::vector<int> open_elements;
    std::size_t unkept_elements = 0;
    // The dvips driver's region: its ink goes into `region` until it ends;
    // an annotation then makes it a link.
    bool region_open = false;
    page_link region;
    page_link last_region;
    // The rows inked by the glyphs of each baseline of the page.
    struct line {
        int16 baseline, top, bottom;
    };
    std::vector<line> lines;
    std::size_t last_line = 0;
};
drawing_links drawn;

void note_line(int16 baseline, int16 top, int16 bottom) {
    if (!drawn.lines.empty()) {
        // Glyphs come line after line: the last line is nearly always the one.
        if (drawn.lines[drawn.last_line].baseline != baseline) {
            const auto found = std::find_if(
                drawn.lines.begin(), drawn.lines.end(),
                [baseline](const drawing_links::line& line) { return line.baseline == baseline; });
            drawn.last_line = static_cast<std::size_t>(found - drawn.lines.begin());
        }
        if (drawn.last_line < drawn.lines.size()) {
            drawing_links::line& line = drawn.lines[drawn.last_line];
            line.top = std::min(line.top, top);
            line.bottom = std::max(line.bottom, bottom);
            return;
        }
    }
    if (drawn.lines.size() >= max_page_lines) return;
    drawn.lines.push_back({baseline, top, bottom});
    drawn.last_line = drawn.lines.size() - 1;
}

// Each box as high as the text of its line.
void stretch_to_lines(page_link& link) {
    for (page_link::box& box : link.boxes)
        for (const drawing_links::line& line : drawn.lines)
            if (line.baseline == box.baseline) {
                box.top = std::min(box.top, line.top);
                box.bottom = std::max(box.bottom, line.bottom);
            }
}

// Window rows move with origin_y and with the client height; this offset
// takes both out.
int32 current_row_offset() {
    return client_height - page_height_px + origin_y;
}

void add_box(page_link& link, const page_link::box& box) {
    // The ink of one line (its baseline, or rows shared with it, as an accent's
    // are) becomes one box; the line keeps the baseline of its first glyph.
    if (!link.boxes.empty()) {
        page_link::box& last = link.boxes.back();
        const bool same_line =
            box.baseline == last.baseline || (box.top < last.bottom && box.bottom > last.top);
        if (same_line) {
            last.left = std::min(last.left, box.left);
            last.top = std::min(last.top, box.top);
            last.right = std::max(last.right, box.right);
            last.bottom = std::max(last.bottom, box.bottom);
            return;
        }
    }
    link.boxes.push_back(box);
}

void note_box(int16 left, int16 top, int16 width, int16 height, int16 baseline) {
    if (width <= 0 || height <= 0) return;
    const page_link::box box{left, top, low16(left + width), low16(top + height), baseline};
    if (box.right < box.left || box.bottom < box.top) return;  // wrapped around
    for (int index : drawn.open_elements)
        if (index >= 0) add_box(drawn.links[static_cast<std::size_t>(index)], box);
    if (drawn.region_open) add_box(drawn.region, box);
}

bool collecting() {
    return drawn.drawing && (drawn.region_open || !drawn.open_elements.empty());
}

void open_element(int link_index) {
    if (drawn.open_elements.size() < max_open_elements)
        drawn.open_elements.push_back(link_index);
    else
        ++drawn.unkept_elements;
}

void close_element() {
    if (drawn.unkept_elements > 0)
        --drawn.unkept_elements;
    else if (!drawn.open_elements.empty())
        drawn.open_elements.pop_back();
}

}  // namespace

void note_target_special(std::string_view special, int page, int32 v) {
    const link_special parsed = parse_link_special(special);
    if (parsed.kind != link_special_kind::none) document_has_links = true;
    if (parsed.kind == link_special_kind::region_start) region_start_v = v;
    if (parsed.value.empty()) return;
    // The first definition of a name wins, as in a PDF viewer. A dvips /DEST
    // marks the region that H.S started; a hypertex name stands where it is.
    if (parsed.kind == link_special_kind::target)
        targets.emplace(parsed.value, link_target{page, v});
    if (parsed.kind == link_special_kind::region_target)
        targets.emplace(parsed.value, link_target{page, region_start_v});
}

void forget_link_targets() {
    targets.clear();
    region_start_v = 0;
    document_has_links = false;
    drawn = drawing_links{};
}

bool find_link_target(const std::string& name, link_target* target) {
    const auto found = targets.find(name);
    if (found == targets.end()) return false;
    *target = found->second;
    return true;
}

std::vector<std::string> link_targets_on_page(int page) {
    std::vector<std::string> names;
    for (const auto& [name, target] : targets)
        if (target.page == page) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

void begin_page_links(int page) {
    drawn = drawing_links{};
    drawn.drawing = true;
    drawn.page = page;
    drawn.origin_x = origin_x;
    drawn.row_offset = current_row_offset();
}

void end_page_links() {
    // Links left open at the page's end keep the ink they have.
    drawn.drawing = false;
    drawn.open_elements.clear();
    drawn.unkept_elements = 0;
    drawn.region_open = false;
    std::erase_if(drawn.links, [](const page_link& link) { return link.boxes.empty(); });
    for (page_link& link : drawn.links) stretch_to_lines(link);
    drawn.lines.clear();
}

void note_link_special(std::string_view special) {
    if (!drawn.drawing) return;
    link_special parsed = parse_link_special(special);
    switch (parsed.kind) {
        case link_special_kind::link_start:
            drawn.links.push_back(page_link{std::move(parsed.value), parsed.internal, {}});
            open_element(static_cast<int>(drawn.links.size()) - 1);
            break;
        case link_special_kind::target:
            open_element(-1);
            break;
        case link_special_kind::element_end:
            close_element();
            break;
        case link_special_kind::region_start:
            drawn.region_open = true;
            drawn.region = page_link{};
            break;
        case link_special_kind::region_end:
            if (drawn.region_open) drawn.last_region = std::move(drawn.region);
            drawn.region_open = false;
            drawn.region = page_link{};
            break;
        case link_special_kind::annotation:
            drawn.last_region.target = std::move(parsed.value);
            drawn.last_region.internal = parsed.internal;
            drawn.links.push_back(std::move(drawn.last_region));
            drawn.last_region = page_link{};
            break;
        case link_special_kind::region_target:
        case link_special_kind::none:
            break;
    }
}

void note_glyph_box(const char_entry& ce) {
    if (!drawn.drawing || !document_has_links || ce.width <= 0 || ce.height <= 0) return;
    const int16 baseline = low16(client_height - glyph_y - 1);
    const int16 top = low16(baseline - ce.y_offset);
    const int16 bottom = low16(top + ce.height);
    if (bottom > top) note_line(baseline, top, bottom);
    if (collecting()) note_box(low16(glyph_x - ce.x_offset), top, ce.width, ce.height, baseline);
}

void note_rule_box(int16 left, int16 top, int16 width, int16 height) {
    if (collecting()) note_box(left, top, width, height, low16(top + height - 1));
}

const page_link* link_at(int16 x, int16 y) {
    // Back into the view the boxes were measured in.
    const int column = x - origin_x + drawn.origin_x;
    const int row = y - current_row_offset() + drawn.row_offset;
    for (const page_link& link : drawn.links)
        for (const page_link::box& box : link.boxes)
            if (column >= box.left && column < box.right && row >= box.top && row < box.bottom)
                return &link;
    return nullptr;
}

int links_page() {
    return drawn.page;
}

const std::vector<page_link>& page_links() {
    return drawn.links;
}
