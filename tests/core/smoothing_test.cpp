// The smoothing factor each Size gets: 3 below 150 dpi, 2 below 300, none at
// 300 unless the profile names one, none at all while text is not smooth.
#include "core/smoothing.h"

#include <gtest/gtest.h>

namespace {

TEST(SmoothFactor, BySizeAndByChoice) {
    struct Case {
        int32 size_resolution;  // mag number of the Size item
        bool smooth;
        int16 choice;
        int16 factor;
    };
    const Case cases[] = {
        {201, true, 0, 3},  {502, true, 0, 3},  {723, true, 0, 3},  // 40, 100, 145 dpi
        {792, true, 0, 2},  {868, true, 0, 2},                      // 158, 174 dpi
        {1500, true, 0, 0},                                         // 300 dpi
        {1500, true, 2, 2}, {502, true, 4, 4},  {502, true, 5, 3},  // asked for
        {502, false, 0, 0}, {502, false, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size_resolution);
        smooth_text = c.smooth;
        smooth_factor_choice = c.choice;
        EXPECT_EQ(smooth_factor_for(c.size_resolution), c.factor);
    }
    reset_smoothing();
}

}  // namespace
