// The figure specials' parser: whatever the text, it ends with a verdict, and
// a figure it accepts has a sound box, a name and a size within reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dvi/specials/figure_specials.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const bool figure = is_figure_special(text, size);
    const auto f = parse_figure_special(text, size);
    if (f && !figure) std::abort();
    if (f && (f->file.empty() || !(f->urx > f->llx) || !(f->ury > f->lly) ||
              !(f->width_bp > 0) || !(f->height_bp > 0) || !std::isfinite(f->width_bp) ||
              !std::isfinite(f->height_bp)))
        std::abort();
    return 0;
}
