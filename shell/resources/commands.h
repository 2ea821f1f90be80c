// The command ids that the menu and the accelerators send with WM_COMMAND.
// The mixed-case moves (Left, Right, Up, Down) are a line step, the
// capitalised ones (LEFT, RIGHT, UP, DOWN) a page step. The Size items are
// first_size_command + i (core/state.h).
#pragma once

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
constexpr WORD command_back = 163;  // back to where the last followed link was
