// View > Dark: the page shown with its lightness inverted (paper dark, ink
// light, colours keeping their hue), kept in the profile as dark=1 or dark=0.
#pragma once

#include "core/state.h"

// Who decides: the profile (the window program), or the caller whatever the
// profile says (the renderer, whose pages stay light unless it is asked).
enum class dark_source : int16 { profile, forced_off, forced_on };

extern dark_source dark_preset;  // the profile until a program says otherwise
extern bool dark_pages;          // the check mark of View > Dark

void read_dark_setting(HWND window);
void dark_command(HWND window, HMENU menu);
// The painted client area turned dark when the item is checked: the last step
// of a paint, so that everything drawn on the page, figures and layers
// included, is shown alike.
void show_dark_if_chosen(HDC dc);
