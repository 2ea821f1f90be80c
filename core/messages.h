// Error, warning and debug-report boxes, and the three option toggles behind
// the Warnings, DebugFontSuccess and DebugFontFail menu items.
#pragma once

#include <string>
#include <vector>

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

// While one of these lives, errors and warnings are kept instead of shown and
// the open reports are left out: a document loaded in the background must not
// put up boxes while the user looks at another version.
class captured_messages {
public:
    captured_messages();
    ~captured_messages() { stop(); }
    void stop();
    std::string first_error() const { return errors_.empty() ? std::string() : errors_.front(); }
    void replay_warnings() const;  // shows them now, as they would have been shown

private:
    friend void show_error(const char*);
    friend void show_warning(const char*);
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    bool active_ = false;
};

// snprintf into message_text; returns message_text.
const char* format_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
