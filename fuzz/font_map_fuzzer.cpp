// A font map of the TeX installation: every line read; each entry names a
// TFM font and keeps its slant and extension within bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fonts/font_maps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const font_map map = parse_font_map(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [name, entry] : map) {
        if (name.empty() || name != entry.tfm_name) std::abort();
        if (!(std::fabs(entry.slant) <= max_font_slant)) std::abort();
        if (!(entry.extend >= min_font_extend && entry.extend <= max_font_extend)) std::abort();
    }
    return 0;
}
