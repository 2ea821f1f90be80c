// Runs the whole viewer on the headless host: a test queues what the user does
// and what it checks, as actions that run whenever the program waits for
// input, then starts the program. The last action always exits.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/headless/headless_host.h"
#include "support/files.h"
#include "support/message_log.h"

class TestHost : public platform::HeadlessHost {
public:
    TestHost() { set_initial_client_size(800, 400); }
    std::function<void(platform::MessageBoxState&)> on_box;
    std::function<void(platform::Dialog&)> on_dialog_closed;
    std::function<void(platform::Window&)> on_client_updated;
    bool watches = true;
    bool watches_files() override { return watches; }
    void client_updated(platform::Window& window) override {
        if (on_client_updated) on_client_updated(window);
    }
    void box_opened(platform::MessageBoxState& box) override {
        if (on_box) on_box(box);
        HeadlessHost::box_opened(box);
    }
    void dialog_closed(platform::Dialog& dialog) override {
        if (on_dialog_closed) on_dialog_closed(dialog);
        HeadlessHost::dialog_closed(dialog);
    }

    // A stub printer, there once printer_dpi is set: its dialog prints every
    // page, and each page it gets is kept as its size and pixels per inch.
    struct printed_page {
        int width, height;
        double dpi;
    };
    int printer_dpi = -1;
    std::vector<printed_page> printed;
    bool print_start(HWND, int, double, double, int&, int&) override { return printer_dpi >= 0; }
    int print_resolution() override { return printer_dpi; }
    bool print_page(const platform::Surface& page, double dpi) override {
        printed.push_back({page.width, page.height, dpi});
        return true;
    }
    bool print_end() override { return true; }
};

class ShellRun : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Profile entries, written before the program starts.
    void set_profile(const char* key, const std::string& value);
    void set_fixture_paths();

    void then(std::function<void()> action) { host.queue_action(std::move(action)); }
    void command(WORD id);
    // Logs in `paints` each WM_PAINT that validates the window from now on,
    // with the clock at that moment (call inside an action).
    void watch_paints();
    // Runs check once no paint is held back any more, letting time pass in
    // steps of 10 ms meanwhile.
    void settle(std::function<void()> check, int tries = 2000);
    // Starts the program with this command line and runs the queued actions.
    int run(const std::string& command_line = "");
    // A fresh program start on the same profile.
    void restart();

    static std::string fixture_dvi(const char* name);
    static std::string fixture_pk();
    static std::string fixture_subs();
    std::string profile_entry(const char* key);
    bool client_has_ink();

    TestHost host;
    test_support::message_log paints;
    std::optional<test_support::TempDir> scratch;
    std::filesystem::path temp_dir;  // scratch's folder
    std::string ini_path;

private:
    std::filesystem::path saved_cwd;
};
