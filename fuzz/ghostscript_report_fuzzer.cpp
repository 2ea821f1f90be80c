// The reader of Ghostscript's bbox report, which a figure's own output can
// fill: whatever the text, an extent it gives is finite and on the page.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dvi/ghostscript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The page's size from the first two bytes, the report from the rest.
    const int width = data[0] * 16, height = data[1] * 16;
    const std::string report(reinterpret_cast<const char*>(data) + 2, size - 2);
    const auto e = read_painted_extent(report, width, height);
    if (!e) return 0;
    for (double d : {e->left, e->bottom, e->right, e->top})
        if (!std::isfinite(d) || d < 0) std::abort();
    if (e->left > width || e->right > width || e->bottom > height || e->top > height) std::abort();
    return 0;
}
