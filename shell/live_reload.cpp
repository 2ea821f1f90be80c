#include "shell/live_reload.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/messages.h"
#include "core/names.h"
#include "dvi/document.h"
#include "dvi/document_file.h"
#include "dvi/document_reload.h"
#include "platform/desktop.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/painting.h"
#include "shell/text_view.h"

namespace {

constexpr const char* out_of_date_note = " (waiting for TeX)";
constexpr const char* broken_note_start = " (waiting for TeX: ";
constexpr int setting_size = 16;

// The file as named, and the file a symbolic link names (its folder is another).
WORD watch_ids[2] = {0, 0};
bool out_of_date = false;

std::string first_line(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

bool autoreload_enabled() {
    char value[setting_size];
    GetProfileString(profile_section, "autoreload", "1", value, sizeof value);
    return std::strcmp(value, "0") != 0;
}

void stop_timers(HWND window) {
    KillTimer(window, settle_timer);
    KillTimer(window, give_up_timer);
}

void stop_watching(HWND window) {
    for (WORD& id : watch_ids) {
        if (id != 0) platform::unwatch_file(id);
        id = 0;
    }
    out_of_date = false;
    stop_timers(window);
}

// Why the new version is read: what is done with a failure differs.
enum class reload_reason { settled, gave_up, asked };

// The new version read off the window's thread, one read at a time; the
// strongest reason asked for meanwhile is the one it answers.
platform::BackgroundJobId reading = 0;
reload_reason reading_for = reload_reason::settled;

void read_new_version(HWND window, reload_reason reason);

// The new version at the page and scroll position shown; the last page when
// it has fewer pages now.
int16 try_new_version(HWND window, document_read read, std::string& failure) {
    const int16 result = load_read_version(dvi_path, std::move(read), failure);
    if (result != 0) return result;
    forget_shown_page_text();
    out_of_date = false;
    stop_timers(window);
    if (current_page >= page_count) current_page = static_cast<int16>(std::max(0, page_count - 1));
    request_paint(window, true);
    return 0;
}

}  // namespace

void watch_document(HWND window) {
    stop_watching(window);
    if (document_open == 0 || !autoreload_enabled()) return;
    watch_ids[0] = platform::watch_file(window, dvi_path, document_changed_message);
    char target[PATH_MAX];
    if (realpath(dvi_path, target) != nullptr && std::strcmp(target, dvi_path) != 0)
        watch_ids[1] = platform::watch_file(window, target, document_changed_message);
}

void follow_document_state(HWND window) {
    if (document_open == 0 && (watch_ids[0] != 0 || watch_ids[1] != 0 || out_of_date))
        stop_watching(window);
}

void on_document_changed(HWND window) {
    if (document_open == 0) return;
    if (!out_of_date) set_document_title(dvi_path, out_of_date_note);
    out_of_date = true;
    SetTimer(window, settle_timer, settle_time_ms, nullptr);
    SetTimer(window, give_up_timer, give_up_time_ms, nullptr);
}

namespace {

// The read new version, back on the window's thread.
void take_new_version(HWND window, const std::string& path, reload_reason reason,
                      document_read read) {
    reading = 0;
    if (document_open == 0 || path != dvi_path) return;
    // A box raised while a page is drawn runs its own loop: the page being
    // drawn must not lose its document under it. Once it is done, read again.
    if (paint_in_progress) {
        SetTimer(window, reason == reload_reason::settled ? settle_timer : give_up_timer,
                 settle_time_ms, nullptr);
        return;
    }
    std::string failure;
    const int16 result = try_new_version(window, std::move(read), failure);
    switch (reason) {
        case reload_reason::settled:
            return;
        case reload_reason::gave_up:
            // A missing file is no error: it keeps its pages until it is
            // back. A version that stays broken is named in the title: TeX
            // may be waiting at an error, and a box would take the keys from
            // the editor.
            if (result == 1)
                set_document_title(dvi_path,
                                   (broken_note_start + first_line(failure) + ")").c_str());
            return;
        case reload_reason::asked:
            if (result != 0) {
                out_of_date = true;
                set_document_title(dvi_path, out_of_date_note);
                show_error(failure.c_str());
            }
            return;
    }
}

// The file is read off the window's thread (a file grown to gigabytes is
// refused there, and a large one read while the window answers).
void read_new_version(HWND window, reload_reason reason) {
    if (reading != 0) {
        reading_for = std::max(reading_for, reason);
        return;
    }
    reading_for = reason;
    const std::string path = dvi_path;
    reading = read_document_in_background(path, [window, path](document_read read) {
        take_new_version(window, path, reading_for, std::move(read));
    });
}

}  // namespace

void on_reload_timer(HWND window, WORD id) {
    KillTimer(window, id);
    if (document_open == 0 || !out_of_date) return;
    if (id == settle_timer) {
        read_new_version(window, reload_reason::settled);
        return;
    }
    KillTimer(window, settle_timer);
    read_new_version(window, reload_reason::gave_up);
}

void reload_document(HWND window) {
    if (document_open == 0 || paint_in_progress) return;
    stop_timers(window);
    read_new_version(window, reload_reason::asked);
}
