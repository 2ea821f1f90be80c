// Error, warning and debug-report boxes, and the three option toggles behind
// the Warnings, DebugFontSuccess and DebugFontFail menu items.
#pragma once

#include <string>
#include <vector>

#include "core/state.h"

// Box styles.
constexpr WORD notice_box_style = MB_ICONQUESTION;
constexpr WORD confirmation_box_style = MB_OKCANCEL;

// Error and warning boxes, and notices, are also written on standard error as
// "foliovue: caption: text" (on one line), so that a terminal or a script sees them.
void show_error(const char* text);
void show_warning(const char* text);
// Shows the warning the first time `key` (what it is about: a figure file, a
// font at a size) is warned of for the open document's file, for as long as
// the program runs: a reload of the same file does not say it again. Nothing
// is counted while warnings are turned off, so that turned on again, the next
// occasion tells.
void warn_once(const std::string& key, const char* text);
// A notice (question-mark icon, OK) with the platform's default caption.
std::int16_t notice_box(HWND owner, const char* text);
constexpr const char* default_box_caption = "Error";  // what a box without a caption shows

// Writes one box on standard error as above; mirror_box also notes that the
// box about to be shown has been written.
void write_box_line(const char* caption, const char* text);
void mirror_box(const char* caption, const char* text);
// True, once, when the box about to be shown was just written on standard
// error; a host that shows every box there uses it not to write one twice.
bool take_box_mirrored();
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
