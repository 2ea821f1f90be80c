// Smooth text: whether glyphs are drawn in grey levels, shrunk from the same
// font at a higher resolution, and by which factor.
#pragma once

#include "core/state.h"

constexpr int16 min_smooth_factor = 2;
constexpr int16 max_smooth_factor = 4;
constexpr int max_smooth_pixels = max_smooth_factor * max_smooth_factor;  // in one grey pixel

// Who decides whether text is smooth: the profile (the window program), or the
// caller of the program, whatever the profile says (the renderer and the tests,
// which want exact one-bit pages unless they ask).
enum class smooth_source : int16 { profile, forced_off, forced_on };

extern smooth_source smooth_preset;  // forced_off until a program says otherwise
extern bool smooth_text;             // the check mark of "Smooth text"
extern int16 smooth_factor_choice;   // 0: chosen by the Size; else 2..4 from the profile

// Smoothing off, the factor chosen by the Size, the preset forced off.
void reset_smoothing();

// The factor at the Size whose resolution (a mag number, fifths of a dpi) is
// `size_resolution`: 0 when text is not smooth there.
int16 smooth_factor_for(int32 size_resolution);
