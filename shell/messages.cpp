#include "shell/messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/user.h"

namespace {

constexpr const char* error_caption = "Foliovue Error";
constexpr const char* warning_caption = "Foliovue Warning";
constexpr const char* report_caption = "Foliovue";
constexpr const char* warning_question = "\nIgnore further warnings?";

// Only Yes counts; every other answer, a failure to show the box included, is No.
bool answered_yes(const std::string& text, const char* caption) {
    return MessageBox(main_window, text.c_str(), caption, warning_box_style) == IDYES;
}

void set_check_mark(WORD command, bool checked) {
    CheckMenuItem(GetMenu(main_window), command, checked ? MF_CHECKED : MF_UNCHECKED);
}

// "%Open [path] mode [mode]--[outcome]" and the question, composed in a string
// that grows with the path, so a long name is neither cut nor overrun.
std::string open_report(const char* path, const char* mode, const char* outcome) {
    std::string text = "%Open [";
    text += path ? path : "";
    text += "] mode [";
    text += mode ? mode : "";
    text += "]--[";
    text += outcome;
    text += "]\n\nIgnore further warnings?";
    return text;
}

}  // namespace

void show_error(const char* text) {
    MessageBox(main_window, text ? text : "", error_caption, error_box_style);
}

void show_warning(const char* text) {
    if (warnings_suppressed != 0) return;
    std::string composed = text ? text : "";
    composed += warning_question;
    if (answered_yes(composed, warning_caption)) {
        warnings_suppressed = 1;
        set_check_mark(warnings_command, false);
    }
}

void report_open(stream s, const char* path, const char* mode) {
    if (debug_font_success != 0 && s != nullptr) {
        if (answered_yes(open_report(path, mode, "OK"), report_caption)) {
            debug_font_success = 0;
            set_check_mark(debug_font_success_command, false);
        }
    }
    if (debug_font_fail != 0 && s == nullptr) {
        if (answered_yes(open_report(path, mode, "FAILED"), report_caption)) {
            debug_font_fail = 0;
            set_check_mark(debug_font_fail_command, false);
        }
    }
}

// The Warnings check mark means warnings are shown, the opposite of the flag.
void toggle_warnings() {
    const bool now_shown = warnings_suppressed != 0;
    warnings_suppressed = now_shown ? 0 : 1;
    set_check_mark(warnings_command, now_shown);
}

namespace {
void toggle_flag(int16& flag, WORD command) {
    flag = flag != 0 ? 0 : 1;
    set_check_mark(command, flag != 0);
}
}  // namespace

void toggle_debug_font_success() { toggle_flag(debug_font_success, debug_font_success_command); }

void toggle_debug_font_fail() { toggle_flag(debug_font_fail, debug_font_fail_command); }

const char* format_message(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf stops at the buffer and always terminates it.
    std::vsnprintf(message_text, sizeof message_text, format, arguments);
    va_end(arguments);
    return message_text;
}
