// Ghostscript's messages from a page's layer program, as a hostile page may
// make them: read for the probes' matrices. Every matrix taken is finite,
// belongs to a special of the page, and comes with the page's space.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dvi/postscript_answers.h"

namespace {
constexpr std::uint32_t specials_on_the_page = 64;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const layer_answers a = read_layer_answers(
        std::string_view(reinterpret_cast<const char*>(data), size), specials_on_the_page);
    if (!a.has_base && !a.after.empty()) std::abort();
    for (const auto& [special, m] : a.after) {
        if (special == 0 || special > specials_on_the_page) std::abort();
        for (double e : {m.a, m.b, m.c, m.d, m.tx, m.ty})
            if (!std::isfinite(e)) std::abort();
    }
    return 0;
}
