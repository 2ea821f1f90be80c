// The smooth-text setting and the factor each Size gets from it.
#include "core/smoothing.h"

namespace {

// Below this many dots per inch each grey pixel comes from 3 x 3 pixels, from
// it up to full resolution from 2 x 2; at full resolution one bit per pixel
// is sharp enough unless the profile asks for a factor.
constexpr int32 factor_two_from_dpi = 150;
constexpr int32 unsmoothed_from_dpi = 300;
constexpr int16 low_resolution_factor = 3;
constexpr int16 high_resolution_factor = 2;

}  // namespace

smooth_source smooth_preset = smooth_source::forced_off;
bool smooth_text = false;
int16 smooth_factor_choice = 0;

void reset_smoothing() {
    smooth_preset = smooth_source::forced_off;
    smooth_text = false;
    smooth_factor_choice = 0;
}

int16 smooth_factor_for(int32 size_resolution) {
    if (!smooth_text) return 0;
    if (smooth_factor_choice >= min_smooth_factor && smooth_factor_choice <= max_smooth_factor)
        return smooth_factor_choice;
    // Mag numbers are fifths of a dpi: 502 is the Size "100dpi".
    const int32 dpi = (size_resolution + 2) / 5;
    if (dpi < factor_two_from_dpi) return low_resolution_factor;
    if (dpi < unsmoothed_from_dpi) return high_resolution_factor;
    return 0;
}
