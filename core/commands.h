// The command ids that the menu and the accelerators send with WM_COMMAND, and
// the control ids of the dialogs. The mixed-case moves (Left, Right, Up, Down)
// are a line step, the capitalised ones (LEFT, RIGHT, UP, DOWN) a page step.
#pragma once

#include "platform/desktop.h"
#include "platform/types.h"

constexpr WORD command_open = 104;
constexpr WORD command_close = 106;
constexpr WORD command_exit = 107;
constexpr WORD command_warnings = 108;
constexpr WORD command_debug_font_success = 109;
constexpr WORD command_debug_font_fail = 110;
constexpr WORD command_reset_margins = 111;
constexpr WORD command_file_paths = 112;
constexpr WORD command_goto = 113;
constexpr WORD command_save_parameters = 114;
constexpr WORD command_next = 140;
constexpr WORD command_prior = 141;
constexpr WORD command_first_page = 142;
constexpr WORD command_last_page = 143;
constexpr WORD command_left_line = 144;
constexpr WORD command_left_page = 145;
constexpr WORD command_right_line = 146;
constexpr WORD command_right_page = 147;
constexpr WORD command_up_line = 148;
constexpr WORD command_up_page = 149;
constexpr WORD command_down_line = 150;
constexpr WORD command_down_page = 151;
constexpr WORD command_about = 152;
constexpr WORD command_back = 163;     // back to the place left by the last jump
constexpr WORD command_forward = 164;  // forward again to the place Back left
constexpr WORD command_find = 180;
constexpr WORD command_find_next = find_bar_next_command;
constexpr WORD command_find_previous = find_bar_previous_command;
constexpr WORD command_find_close = find_bar_closed_command;  // the find bar was closed
constexpr WORD command_copy = 184;
constexpr WORD command_print = 185;
constexpr WORD command_smooth = 190;
constexpr WORD command_dark = 191;        // View > Dark
constexpr WORD command_page_box = 187;    // the page box takes the keys
constexpr WORD first_size_command = 120;  // Size item i has command first_size_command + i

// Commands of the desktop: reload at the current page, the next larger and
// smaller Size, and the recent documents (recent1 is the newest).
constexpr WORD command_reload = 160;
constexpr WORD command_larger_size = 161;
constexpr WORD command_smaller_size = 162;
constexpr WORD command_recent_first = 170;
constexpr int recent_count = 4;
// The separator that follows the recent documents in the File menu.
constexpr WORD recent_separator = command_recent_first + recent_count;

// The commands by their names, for scripts that send them (the Size items go
// by their menu texts instead).
struct named_command {
    const char* name;
    WORD id;
};
constexpr named_command command_names[] = {
    {"Open", command_open},
    {"Close", command_close},
    {"Exit", command_exit},
    {"Warnings", command_warnings},
    {"DebugFontSuccess", command_debug_font_success},
    {"DebugFontFail", command_debug_font_fail},
    {"ResetMargins", command_reset_margins},
    {"FilePaths", command_file_paths},
    {"Goto", command_goto},
    {"SaveParameters", command_save_parameters},
    {"Next", command_next},
    {"Prior", command_prior},
    {"FirstPage", command_first_page},
    {"LastPage", command_last_page},
    {"Left", command_left_line},
    {"LEFT", command_left_page},
    {"Right", command_right_line},
    {"RIGHT", command_right_page},
    {"Up", command_up_line},
    {"UP", command_up_page},
    {"Down", command_down_line},
    {"DOWN", command_down_page},
    {"About", command_about},
    {"Reload", command_reload},
    {"Larger", command_larger_size},
    {"Smaller", command_smaller_size},
    {"Find", command_find},
    {"FindNext", command_find_next},
    {"FindPrevious", command_find_previous},
    {"FindClose", command_find_close},
    {"Copy", command_copy},
    {"Print", command_print},
    {"Back", command_back},
    {"Forward", command_forward},
    {"SmoothText", command_smooth},
    {"Dark", command_dark},
    {"PageBox", command_page_box},
};

// Dialog controls. The entry dialogs (FilePaths, FontSubstitutions, Goto) have a
// prompt and an entry; the Open dialog adds the file list and its captions.
constexpr WORD control_prompt = 400;
constexpr WORD control_entry = 401;
constexpr WORD control_files_caption = 402;
constexpr WORD control_directory = 403;
constexpr WORD control_file_list = 404;
