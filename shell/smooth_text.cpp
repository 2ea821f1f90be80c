// The Options item "Smooth text": grey-level glyphs on or off, kept in the
// profile as smooth=1 or smooth=0 (a new profile gets them on), with an
// optional smoothfactor=2, 3 or 4 in place of the factor the Size chooses.
#include "shell/smooth_text.h"

#include <cstring>

#include "core/commands.h"
#include "core/names.h"
#include "core/smoothing.h"
#include "dvi/document.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/painting.h"

namespace {

constexpr int value_size = 16;

void show_check_mark(HMENU menu) {
    CheckMenuItem(menu, command_smooth, smooth_text ? MF_CHECKED : MF_UNCHECKED);
}

// Anything but 0 or 1 counts as missing.
bool profile_smooth() {
    char value[value_size];
    GetProfileString(profile_section, "smooth", "", value, sizeof value);
    return std::strcmp(value, "0") != 0;
}

// 2, 3 or 4; anything else leaves the choice to the Size.
int16 profile_smooth_factor() {
    char value[value_size];
    GetProfileString(profile_section, "smoothfactor", "", value, sizeof value);
    if (value[0] < '0' + min_smooth_factor || value[0] > '0' + max_smooth_factor ||
        value[1] != '\0')
        return 0;
    return static_cast<int16>(value[0] - '0');
}

}  // namespace

void read_smooth_setting(HWND window) {
    switch (smooth_preset) {
        case smooth_source::profile:
            smooth_text = profile_smooth();
            break;
        case smooth_source::forced_off:
            smooth_text = false;
            break;
        case smooth_source::forced_on:
            smooth_text = true;
            break;
    }
    smooth_factor_choice = profile_smooth_factor();
    show_check_mark(GetMenu(window));
}

// The page is drawn again where it is: the view does not move.
void smooth_command(HWND window, HMENU menu) {
    smooth_text = !smooth_text;
    show_check_mark(menu);
    WriteProfileString(profile_section, "smooth", smooth_text ? "1" : "0");
    if (document_open != 0) request_paint(window, true);
}
