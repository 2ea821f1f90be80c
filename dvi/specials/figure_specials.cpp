/*
 * Reads a psfile special into a file name, a bounding box and the size to draw it at.
 * parse_figure_special checks the keyword, take_name cuts the name off the front, and take_keys
 * reads what is left into a keys object that starts with defaults. The size is worked out only
 * after all keys are read, so their order does not matter. A failure at any step gives null and
 * not a partly filled figure.
 */
#include "dvi/specials/figure_specials.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "dvi/specials/special_text.h"

namespace {

constexpr std::string_view keyword = "psfile=";
// Larger than any paper: a box or size beyond this is a fault of the file.
constexpr double max_extent_bp = 100000.0;

std::string_view trimmed_front(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    return s;
}

// A name in double quotes, or up to the next space.
bool take_name(std::string_view& s, std::string* name) {
    if (!s.empty() && s.front() == '"') {
        const std::size_t end = s.find('"', 1);
        if (end == std::string_view::npos) return false;
        *name = std::string(s.substr(1, end - 1));
        s.remove_prefix(end + 1);
    } else {
        std::size_t end = 0;
        while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
        *name = std::string(s.substr(0, end));
        s.remove_prefix(end);
    }
    // An empty name is refused, and so is one with a zero byte, at which C string functions would
    // cut it.
    return !name->empty() && name->find('\0') == std::string::npos;
}

bool parse_number(std::string_view text, double* value) {
    if (text.empty() || text.size() > 40) return false;
    const std::string copy(text);
    char* end = nullptr;
    *value = std::strtod(copy.c_str(), &end);
    // Text left over makes it no number, as in "12pt".
    return end == copy.c_str() + copy.size() && std::isfinite(*value) &&
           std::fabs(*value) <= max_extent_bp * 100;
}

struct keys {
    double llx = 0, lly = 0, urx = 0, ury = 0, rwi = 0, rhi = 0, hscale = 100, vscale = 100,
           angle = 0;
    // The upper right corner has no default: a special without urx or ury is refused, while llx
    // and lly fall back to 0.
    bool have_urx = false, have_ury = false, clip = false;
};

// key=value pairs and the flag clip; keys dvips knows and this previewer
// does not use (hoffset...) are read past.
bool take_keys(std::string_view s, keys* k) {
    for (;;) {
        s = trimmed_front(s);
        if (s.empty()) return true;
        std::size_t end = 0;
        while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
        const std::string_view pair = s.substr(0, end);
        s.remove_prefix(end);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) {
            k->clip = k->clip || pair == "clip";
            continue;
        }
        const std::string_view key = pair.substr(0, equals);
        double value = 0;
        if (!parse_number(pair.substr(equals + 1), &value)) {
            // A broken number spoils the special only for the keys that set the box or size;
            // others, such as hoffset or angle, are passed over.
            if (key == "llx" || key == "lly" || key == "urx" || key == "ury" || key == "rwi" ||
                key == "rhi" || key == "hscale" || key == "vscale")
                return false;
            continue;
        }
        if (key == "llx")
            k->llx = value;
        else if (key == "lly")
            k->lly = value;
        else if (key == "urx")
            k->urx = value, k->have_urx = true;
        else if (key == "ury")
            k->ury = value, k->have_ury = true;
        else if (key == "rwi")
            k->rwi = value;
        else if (key == "rhi")
            k->rhi = value;
        else if (key == "hscale")
            k->hscale = value;
        else if (key == "vscale")
            k->vscale = value;
        else if (key == "angle")
            k->angle = value;
    }
}

// False for NaN too, and for a box whose corners are swapped or equal, so the divisions by a box
// side in parse_figure_special never meet 0.
bool sound_extent(double d) {
    return d > 0 && d <= max_extent_bp;
}

}  // namespace

bool is_figure_special(const char* text, std::size_t length) {
    return starts_with_nocase(trimmed_front(std::string_view(text, length)), keyword);
}

std::optional<figure_special> parse_figure_special(const char* text, std::size_t length) {
    std::string_view s = trimmed_front(std::string_view(text, length));
    if (!starts_with_nocase(s, keyword)) return std::nullopt;
    s.remove_prefix(keyword.size());
    figure_special f;
    keys k;
    if (!take_name(s, &f.file) || !take_keys(s, &k) || !k.have_urx || !k.have_ury)
        return std::nullopt;
    f.llx = k.llx;
    f.lly = k.lly;
    f.urx = k.urx;
    f.ury = k.ury;
    f.angle = k.angle;
    f.clip = k.clip;
    const double box_width = f.urx - f.llx, box_height = f.ury - f.lly;
    if (!sound_extent(box_width) || !sound_extent(box_height)) return std::nullopt;
    // rwi and rhi are in tenths of a big point; one of them alone keeps the
    // box's proportions.
    if (k.rwi > 0 && k.rhi > 0) {
        f.width_bp = k.rwi / 10, f.height_bp = k.rhi / 10;
    } else if (k.rwi > 0) {
        // With rwi=2000 and a box of 100 by 50, the width is 200 and the height 200 * 50 / 100 =
        // 100.
        f.width_bp = k.rwi / 10, f.height_bp = f.width_bp * box_height / box_width;
    } else if (k.rhi > 0) {
        f.height_bp = k.rhi / 10, f.width_bp = f.height_bp * box_width / box_height;
    } else {
        // Neither rwi nor rhi was positive, so percentages of the box apply: a width of 100 at
        // hscale=50 becomes 50.
        f.width_bp = box_width * k.hscale / 100, f.height_bp = box_height * k.vscale / 100;
    }
    // A sound box can still be scaled to a size of 0 or below, or beyond the limit.
    if (!sound_extent(f.width_bp) || !sound_extent(f.height_bp)) return std::nullopt;
    return f;
}
