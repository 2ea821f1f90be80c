// Error, warning and debug-report boxes, and the three option toggles behind
// the Warnings, DebugFontSuccess and DebugFontFail menu items.
#pragma once

#include "core/state.h"

// Box styles.
constexpr WORD notice_box_style = MB_ICONQUESTION;
constexpr WORD confirmation_box_style = MB_OKCANCEL;

void show_error(const char* text);
void show_warning(const char* text);
// stream is the result of an open (null when it failed).
void report_open(stream s, const char* path, const char* mode);

void toggle_warnings();
void toggle_debug_font_success();
void toggle_debug_font_fail();

// snprintf into message_text; returns message_text.
const char* format_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
