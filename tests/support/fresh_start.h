// A fresh program start for tests, benchmarks and fuzzers that drive the
// document code directly: the viewer state at its initial values, no windows,
// the given host installed, the glyph masks filled.
#pragma once

#include <cstdio>

#include "core/smoothing.h"
#include "core/state.h"
#include "fonts/glyphs.h"
#include "platform/host.h"

namespace test_support {

inline void start_fresh(platform::Host& host) {
    reset_viewer_state();
    reset_smoothing();
    platform::reset_user_state();
    platform::set_host(&host);
    init_bit_masks();
}

// Fonts from the fixtures' PK tree, with their substitution file.
inline void use_fixture_fonts(const char* data_dir) {
    std::snprintf(font_path, sizeof font_path, "%s/fixtures/pk/", data_dir);
    std::snprintf(subst_file_name, sizeof subst_file_name, "%s/fixtures/fonts.sub", data_dir);
}

}  // namespace test_support
