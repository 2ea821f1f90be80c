// The transformation specials' parser: whatever the text, it ends with a
// verdict, and a scaling it accepts has factors within the sane range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "dvi/specials/transform_specials.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto c = parse_transform_special(reinterpret_cast<const char*>(data), size);
    const bool scaling = c.kind == transform_kind::scale || c.kind == transform_kind::unscale;
    if (scaling && !(std::fabs(c.x) >= min_scale_factor && std::fabs(c.x) <= max_scale_factor &&
                     std::fabs(c.y) >= min_scale_factor && std::fabs(c.y) <= max_scale_factor))
        std::abort();
    if (c.kind == transform_kind::rotate && !(std::fabs(c.angle) <= max_rotation_degrees))
        std::abort();
    return 0;
}
