// A host without a display, for tests and for command-line rendering. It plays
// a scripted user: message boxes are answered from a queue, dialogs are worked
// by scripts (set these controls, then press this button), and whenever the
// program waits for input the next scripted action runs. Its clock is manual:
// waiting advances it, as time would pass.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"

namespace platform {

struct RecordedBox {
    HWND owner = 0;
    std::string text;
    std::string caption;
    WORD style = 0;
    int answer = 0;
};

// One step of work on a dialog.
struct DialogStep {
    enum class Kind { SetText, Command, ListSelect, ListSelectName } kind = Kind::Command;
    std::int16_t id = 0;
    std::string text;       // SetText: the text typed; ListSelectName: the entry
    WORD notification = 0;  // Command
    int index = 0;          // ListSelect
    bool double_click = false;
};

struct DialogScript {
    std::string template_name;  // matched without regard to case; empty matches any
    std::vector<DialogStep> steps;
};

class HeadlessHost : public Host {
public:
    HeadlessHost();  // installs a manual clock starting at 0
    ~HeadlessHost() override;

    // Answers for the boxes in turn; without one a Yes/No box gets IDNO and
    // every other box IDOK.
    void queue_answer(int answer);
    // Scripts for the dialogs in turn. A dialog without a script, or whose
    // script ran out while it is still open, is cancelled (id 2), then closed
    // with id 1 if Cancel did not end it.
    void queue_dialog(DialogScript script);
    // An action to run the next time the program waits for input (after
    // queued messages and due paints have been handled).
    void queue_action(std::function<void()> action);

    const std::vector<RecordedBox>& boxes() const { return boxes_; }
    std::vector<std::string> dialogs_opened() const { return dialogs_opened_; }
    int beeps() const { return beeps_; }
    int raises() const { return raises_; }  // BringWindowToTop calls for shown windows
    // URLs handed to the desktop, in turn (none is opened here).
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }
    void clear_log();

    // Host interface.
    void wait_for_input(int timeout_ms) override;
    void box_opened(MessageBoxState& box) override;
    void dialog_opened(Dialog& dialog) override;
    void dialog_closed(Dialog& dialog) override;
    void beep() override { ++beeps_; }
    void window_raised(Window&) override { ++raises_; }
    bool open_url(const std::string& url) override {
        opened_urls_.push_back(url);
        return true;
    }
    // No file chooser unless a test offers one: it answers with `answer`
    // (empty: cancelled) and notes the folder it was started in.
    void offer_file_chooser(std::string answer) { chooser_answer_ = std::move(answer); }
    const std::vector<std::string>& chooser_folders() const { return chooser_folders_; }
    bool choose_file_to_open(HWND, const std::string& folder, std::string& path) override {
        if (!chooser_answer_) return false;
        chooser_folders_.push_back(folder);
        path = *chooser_answer_;
        return true;
    }
    int double_click_time() override { return double_click_ms_; }
    void set_double_click_time(int ms) { double_click_ms_ = ms; }
    double device_pixel_ratio() override { return device_pixel_ratio_; }
    void set_device_pixel_ratio(double ratio) { device_pixel_ratio_ = ratio; }
    // The client size of a window created with CW_USEDEFAULT.
    void initial_client_size(int& width, int& height) override {
        width = client_width_;
        height = client_height_;
    }
    void set_initial_client_size(int width, int height) {
        client_width_ = width;
        client_height_ = height;
    }

    // Whether a wait of the program (other than a peek) first waits for the
    // background jobs pending (as it does unless told otherwise), or lets
    // the scripted user act while they run.
    void set_waits_for_background_jobs(bool waits) { waits_for_background_jobs_ = waits; }

    // True when no action, box answer or dialog work is left to do.
    bool script_done() const;

private:
    bool work_top_dialog();

    std::deque<int> answers_;
    std::deque<DialogScript> dialog_scripts_;
    std::deque<std::function<void()>> actions_;
    std::vector<RecordedBox> boxes_;
    std::vector<std::string> dialogs_opened_;
    struct OpenDialog {
        HWND handle = 0;
        DialogScript script;
        std::size_t next = 0;
        int fallback = 0;  // 0: steps, 1: Cancel sent, 2: OK sent
    };
    std::vector<OpenDialog> open_dialogs_;
    int beeps_ = 0;
    int raises_ = 0;
    std::vector<std::string> opened_urls_;
    std::optional<std::string> chooser_answer_;
    std::vector<std::string> chooser_folders_;
    bool waits_for_background_jobs_ = true;
    int double_click_ms_ = 400;
    double device_pixel_ratio_ = 1.0;
    int client_width_ = 800;
    int client_height_ = 600;
    int idle_waits_ = 0;   // waits with nothing left to do since the last action
    int timed_waits_ = 0;  // timed waits in a row
};

}  // namespace platform
