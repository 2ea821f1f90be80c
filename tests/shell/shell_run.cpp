// The whole viewer run on the headless host, worked by queued actions.
#include "shell_run.h"

#include "core/commands.h"
#include "dvi/document.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/window_procedure.h"
#include "shell/winmain.h"
#include "support/tex_installation.h"

namespace {

// Points into the running fixture's paints, or is null when nothing is recorded. TearDown and
// restart clear it before closing the document.
test_support::message_log* active_log = nullptr;

LRESULT counting_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool was_pending = platform::window_paint_pending(window);
    const LRESULT result = FOLIOVUEWNDPROC(window, message, wParam, lParam);
    // A WM_PAINT counts only if a paint was pending before the call and none is after it, so a
    // stray message or an unfinished paint is not logged.
    if (message == WM_PAINT && was_pending && active_log != nullptr &&
        !platform::window_paint_pending(window)) {
        active_log->push_back({message, wParam, lParam, GetCurrentTime()});
    }
    return result;
}

}  // namespace

void ShellRun::SetUp() {
    reset_viewer_state();
    platform::reset_user_state();
    test_support::keep_tex_installation_out();
    saved_cwd = std::filesystem::current_path();
    scratch.emplace();
    temp_dir = scratch->folder();
    ini_path = (temp_dir / "foliovue.ini").string();
    platform::set_profile_path(ini_path);
    platform::set_host(&host);
}

void ShellRun::TearDown() {
    active_log = nullptr;
    if (document_open != 0) close_document();
    platform::set_host(nullptr);
    platform::reset_user_state();
    // The process leaves the scratch folder, if the run moved there, before scratch is destroyed.
    std::filesystem::current_path(saved_cwd);
    scratch.reset();
}

void ShellRun::set_profile(const char* key, const std::string& value) {
    WriteProfileString("foliovue", key, value.c_str());
}

void ShellRun::set_fixture_paths() {
    set_profile("fontpath", fixture_pk());
    set_profile("subfile", fixture_subs());
}

void ShellRun::command(WORD id) {
    // main_window is read when the action runs, since a test queues commands before run has made
    // the window.
    then([id] { platform::menu_command(main_window, id); });
}

void ShellRun::watch_paints() {
    active_log = &paints;
    // Needs an existing window, so call this from a queued action. A later run needs the call
    // again.
    platform::find_window(main_window)->procedure = counting_procedure;
}

void ShellRun::settle(std::function<void()> check, int tries) {
    // Each try with a paint still pending moves the clock on by 10 and queues another round, so
    // messages can be handled between. When tries reaches 0 the check runs even with a paint
    // pending: tries of 3 moves the clock by 30 at most.
    then([this, check, tries] {
        if (tries > 0 && platform::window_paint_pending(main_window)) {
            platform::advance_clock(10);
            settle(check, tries - 1);
        } else {
            check();
        }
    });
}

int ShellRun::run(const std::string& command_line) {
    // Exit is queued behind the actions the test has already queued, so queue those before calling
    // run.
    command(command_exit);
    return foliovue_main(command_line.c_str());
}

// Readies a second run in one test. The profile and scratch folder stay, so settings saved by the
// first run are still there.
void ShellRun::restart() {
    active_log = nullptr;
    if (document_open != 0) close_document();
    reset_viewer_state();
    platform::reset_user_state();
    host.clear_log();
}

std::string ShellRun::fixture_dvi(const char* name) {
    return std::string(FOLIOVUE_TEST_DATA "/fixtures/dvi/") + name;
}

std::string ShellRun::fixture_pk() {
    return FOLIOVUE_TEST_DATA "/fixtures/pk/";
}

std::string ShellRun::fixture_subs() {
    return FOLIOVUE_TEST_DATA "/fixtures/fonts.sub";
}

std::string ShellRun::profile_entry(const char* key) {
    char buffer[256];
    // A missing entry reads as an empty string, and a value over 255 characters is cut to fit.
    GetProfileString("foliovue", key, "", buffer, sizeof buffer);
    return buffer;
}

bool ShellRun::client_has_ink() {
    const platform::Window* window = platform::find_window(main_window);
    if (window == nullptr) return false;
    for (const auto pixel : window->client.rgb()) {
        // Only pure black counts, so a page with nothing but grey pixels has no ink here.
        if (pixel == 0x000000) return true;
    }
    return false;
}
