// The error, warning and debug-report boxes, and the toggles that switch
// them on and off with their check marks.
#include "core/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "core/commands.h"
#include "core/names.h"
#include "platform/user.h"

namespace {

constexpr WORD error_box_style = MB_ICONHAND;
constexpr WORD warning_box_style = MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2;
constexpr const char* error_caption = "Foliovue Error";
constexpr const char* warning_caption = "Foliovue Warning";
constexpr const char* report_caption = program_name;
constexpr const char* warning_question = "\nIgnore further warnings?";

bool box_on_standard_error = false;
std::set<std::string> warned_once;  // file name and key

// A box's text on one line: a run of blanks that holds a line break becomes
// one blank (none at the start).
std::string one_line(const std::string& text) {
    std::string line;
    std::string blanks;
    bool breaks = false;
    for (const char c : text) {
        const bool is_break = c == '\r' || c == '\n';
        if (is_break || c == ' ' || c == '\t') {
            blanks += c;
            breaks = breaks || is_break;
            continue;
        }
        if (breaks) {
            if (!line.empty()) line += ' ';
        } else {
            line += blanks;
        }
        blanks.clear();
        breaks = false;
        line += c;
    }
    if (!breaks) line += blanks;
    return line;
}

// Only Yes counts; every other answer, a failure to show the box included, is No.
bool answered_yes(const std::string& text, const char* caption) {
    return MessageBox(main_window, text.c_str(), caption, warning_box_style) == IDYES;
}

void set_check_mark(WORD command, bool checked) {
    CheckMenuItem(GetMenu(main_window), command, checked ? MF_CHECKED : MF_UNCHECKED);
}

// Flips a debug flag; its check mark shows it set.
void toggle_flag(int16& flag, WORD command) {
    flag = flag != 0 ? 0 : 1;
    set_check_mark(command, flag != 0);
}

constexpr const char* open_succeeded_report =
    "%%Open [%s] mode [%s]--[OK]\n\nIgnore further warnings?";
constexpr const char* open_failed_report =
    "%%Open [%s] mode [%s]--[FAILED]\n\nIgnore further warnings?";

// The report for one open, formatted into a string sized to fit, so a long
// path is neither cut nor written past a buffer.
std::string open_report(const char* format, const char* path, const char* mode) {
    path = path ? path : "";
    mode = mode ? mode : "";
    const int length = std::snprintf(nullptr, 0, format, path, mode);
    if (length < 0) return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, path, mode);
    return text;
}

captured_messages* capture = nullptr;

}  // namespace

captured_messages::captured_messages() {
    if (capture == nullptr) {
        capture = this;
        active_ = true;
    }
}

void captured_messages::stop() {
    if (active_ && capture == this) capture = nullptr;
    active_ = false;
}

void captured_messages::replay_warnings() const {
    for (const std::string& text : warnings_) show_warning(text.c_str());
}

void write_box_line(const char* caption, const char* text) {
    std::fprintf(stderr, "foliovue: %s: %s\n", caption ? caption : "",
                 one_line(text ? text : "").c_str());
    std::fflush(stderr);
}

void mirror_box(const char* caption, const char* text) {
    write_box_line(caption, text);
    box_on_standard_error = true;
}

bool take_box_mirrored() {
    const bool mirrored = box_on_standard_error;
    box_on_standard_error = false;
    return mirrored;
}

std::int16_t notice_box(HWND owner, const char* text) {
    mirror_box(default_box_caption, text);
    return MessageBox(owner, text, nullptr, notice_box_style);
}

void show_error(const char* text) {
    if (capture != nullptr) {
        capture->errors_.emplace_back(text ? text : "");
        return;
    }
    mirror_box(error_caption, text);
    MessageBox(main_window, text ? text : "", error_caption, error_box_style);
}

void show_warning(const char* text) {
    if (warnings_suppressed != 0) return;
    if (capture != nullptr) {
        capture->warnings_.emplace_back(text ? text : "");
        return;
    }
    mirror_box(warning_caption, text);
    std::string composed = text ? text : "";
    composed += warning_question;
    if (answered_yes(composed, warning_caption)) {
        warnings_suppressed = 1;
        set_check_mark(command_warnings, false);
    }
}

void warn_once(const std::string& key, const char* text) {
    if (warnings_suppressed != 0) return;
    if (!warned_once.insert(std::string(dvi_path) + "\n" + key).second) return;
    show_warning(text);
}

void report_open(stream s, const char* path, const char* mode) {
    if (capture != nullptr) return;
    if (debug_font_success != 0 && s != nullptr) {
        if (answered_yes(open_report(open_succeeded_report, path, mode), report_caption)) {
            debug_font_success = 0;
            set_check_mark(command_debug_font_success, false);
        }
    }
    if (debug_font_fail != 0 && s == nullptr) {
        if (answered_yes(open_report(open_failed_report, path, mode), report_caption)) {
            debug_font_fail = 0;
            set_check_mark(command_debug_font_fail, false);
        }
    }
}

// The Warnings check mark means warnings are shown, the opposite of the flag.
void toggle_warnings() {
    const bool now_shown = warnings_suppressed != 0;
    warnings_suppressed = now_shown ? 0 : 1;
    set_check_mark(command_warnings, now_shown);
}

void toggle_debug_font_success() {
    toggle_flag(debug_font_success, command_debug_font_success);
}

void toggle_debug_font_fail() {
    toggle_flag(debug_font_fail, command_debug_font_fail);
}

const char* format_message(const char* format, ...) {
    // Formatted aside first, so that message_text may itself be an argument;
    // vsnprintf stops at the buffer and always terminates it.
    char text[message_text_size];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0) text[0] = '\0';
    std::memcpy(message_text, text, sizeof message_text);
    return message_text;
}
