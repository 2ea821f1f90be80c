// View > Dark, read from the profile at start-up and turned over by its item.
#include "shell/dark_pages.h"

#include <cstring>

#include "core/commands.h"
#include "core/names.h"
#include "dvi/document.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/painting.h"

dark_source dark_preset = dark_source::profile;
bool dark_pages = false;

namespace {

constexpr int value_size = 16;
constexpr const char* dark_key = "dark";

void show_check_mark(HMENU menu) {
    CheckMenuItem(menu, command_dark, dark_pages ? MF_CHECKED : MF_UNCHECKED);
}

// Only dark=1 turns it on: a new profile, or anything else, is light.
bool profile_dark() {
    char value[value_size];
    GetProfileString(profile_section, dark_key, "", value, sizeof value);
    return std::strcmp(value, "1") == 0;
}

}  // namespace

void read_dark_setting(HWND window) {
    switch (dark_preset) {
        case dark_source::profile:
            dark_pages = profile_dark();
            break;
        case dark_source::forced_off:
            dark_pages = false;
            break;
        case dark_source::forced_on:
            dark_pages = true;
            break;
    }
    show_check_mark(GetMenu(window));
}

// The page is drawn again where it is: the view does not move.
void dark_command(HWND window, HMENU menu) {
    dark_pages = !dark_pages;
    show_check_mark(menu);
    WriteProfileString(profile_section, dark_key, dark_pages ? "1" : "0");
    if (document_open != 0) request_paint(window, true);
}

void show_dark_if_chosen(HDC dc) {
    if (dark_pages) InvertLightness(dc);
}
