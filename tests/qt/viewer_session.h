// The viewer run in real Qt widgets on the offscreen platform, worked by a
// script: each step runs when the program waits for input with nothing left
// to do (every message handled, every paint done), so a step sees the state
// its input led to and gives the next input with QTest.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QStyle>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/qt_host.h"
#include "support/files.h"

class QMenu;
class QScrollBar;

namespace platform {
class MainWindow;
}

// Where a scroll bar's part is, in the bar's own coordinates.
QPoint part_of(QScrollBar* bar, QStyle::SubControl part);

// Makes the one QApplication of the test program (offscreen unless set).
void ensure_qt_application();

class ScriptedQtHost : public platform::QtHost {
public:
    void then(std::function<void()> step) { steps_.push_back(std::move(step)); }
    int client_updates() const { return client_updates_; }
    int beeps() const { return beeps_; }
    int raises() const { return raises_; }

    void wait_for_input(int timeout_ms) override;
    void client_updated(platform::Window& window) override;
    void beep() override {
        ++beeps_;
        QtHost::beep();
    }
    void window_raised(platform::Window& window) override {
        ++raises_;
        QtHost::window_raised(window);
    }

private:
    std::deque<std::function<void()>> steps_;
    int client_updates_ = 0;
    int beeps_ = 0;
    int raises_ = 0;
};

// Thrown out of the program's loop when the script cannot go on (it ran out
// while the program still runs, or the program never became idle).
struct ScriptStuck {
    std::string why;
};

// The program's own loop until its window is gone; a stuck script becomes a
// test failure.
void run_message_loop();

// Takes the host away and deletes its widgets, leaving the user layer fresh
// for the next test.
void end_scripted_host(std::unique_ptr<ScriptedQtHost>& host);

class QtViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the viewer with this command line until it ends; false (with a
    // test failure) when the script got stuck.
    bool run(const std::string& command_line);
    void then(std::function<void()> step) { host_->then(std::move(step)); }
    // A profile naming this PK tree and substitution file.
    void write_profile(const std::filesystem::path& fonts,
                       const std::filesystem::path& substitutions) const;

    platform::MainWindow* window() const;
    QScrollBar* vertical_bar() const;
    // Chooses a menu item the way a user does: a click on the menu bar, then
    // one on the item.
    void choose(const QString& popup, const QString& item) const;
    bool item_checked(WORD id) const;

    static std::filesystem::path samples();
    std::filesystem::path sample_dvi() const { return samples() / "sample.dvi"; }

    std::unique_ptr<ScriptedQtHost> host_;
    std::optional<test_support::TempDir> scratch_;
    std::filesystem::path folder_;  // scratch_'s folder
    std::filesystem::path previous_directory_;
};
