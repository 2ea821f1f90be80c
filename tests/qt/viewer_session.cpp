// The viewer run in Qt widgets on the offscreen platform, worked by a script.
#include "viewer_session.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "core/state.h"
#include "platform/kernel.h"
#include "platform/qt/main_window.h"
#include "platform/qt/window_menu.h"
#include "platform/user.h"
#include "shell/winmain.h"
#include "support/tex_installation.h"

namespace {

// The offscreen platform cannot raise windows or grab the keyboard and says
// so every time; nothing else is kept from the log.
QtMessageHandler standard_handler = nullptr;

// Drops messages by their opening words and hands every other one to the handler that was
// installed before this one.
void quieter_qt_messages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith("This plugin does not support")) return;
    if (standard_handler) standard_handler(type, context, text);
}

}  // namespace

// Fills in the style option from the bar's public state, because QScrollBar's own way of doing so
// is protected, and lets the bar's style work out the rectangle. The result is the part's centre,
// so it follows the bar's current value and range.
QPoint part_of(QScrollBar* bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar).center();
}

// Does nothing once an application exists. The environment has to be set before the QApplication
// is built, since its constructor picks the platform plugin.
void ensure_qt_application() {
    if (QApplication::instance()) return;
    standard_handler = qInstallMessageHandler(quieter_qt_messages);
    // The final 0 keeps a platform already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    test_support::keep_tex_installation_out();
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // A private runtime folder keeps Qt from warning about a missing one.
        static std::string runtime =
            (std::filesystem::temp_directory_path() / ("foliovue-qt-" + std::to_string(getpid())))
                .string();
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    // QApplication keeps references to argc and argv for as long as it lives, so they are static,
    // and the application is never deleted.
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

// Fontconfig, which Qt loads, keeps a few blocks for good: the program's
// leak suppressions (fonts/tex_fonts.cpp) name it.

// ---- The scripted host --------------------------------------------------------------

namespace {

constexpr qint64 kStuckAfterMs = 30000;

}  // namespace

// Called when the program has to wait. A finite timeout or pending input means it is still busy,
// and the base class does the waiting; only an endless wait (-1) with nothing pending lets the
// next step run. The timer restarts after each step, so a program that stays busy past the limit
// is reported instead of hanging the test.
void ScriptedQtHost::wait_for_input(int timeout_ms) {
    static QElapsedTimer busy;
    if (!busy.isValid()) busy.start();
    if (timeout_ms != -1 || input_pending()) {
        if (busy.elapsed() > kStuckAfterMs) throw ScriptStuck{"the program never became idle"};
        QtHost::wait_for_input(timeout_ms);
        return;
    }
    // Idle: the window is up, and Qt delivers what it has (paints, resizes)
    // before the next step.
    show_held_windows();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Handling Qt's events may itself have produced input. The program must deal with that first,
    // or the step would see a state not yet settled.
    if (input_pending()) {
        QtHost::wait_for_input(0);
        return;
    }
    // With no step left nothing would ever give input again, so waiting here would last for ever.
    if (steps_.empty()) throw ScriptStuck{"the script ended while the program still runs"};
    // The step leaves the queue before it runs, so if it leads back into this function the next
    // step is at the front, not the same one again.
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    busy.restart();
    // A zero timeout takes up the input that the step gave without blocking when it gave none.
    QtHost::wait_for_input(0);
}

void ScriptedQtHost::client_updated(platform::Window& window) {
    ++client_updates_;
    QtHost::client_updated(window);
}

// ---- The fixture -------------------------------------------------------------------

void QtViewerTest::SetUp() {
    ensure_qt_application();
    reset_viewer_state();
    platform::reset_user_state();
    scratch_.emplace();
    folder_ = scratch_->folder();
    // Must come before write_profile, which writes to whatever path is set here.
    platform::set_profile_path((folder_ / "foliovue.ini").string());
    write_profile(FOLIOVUE_SAMPLE_FONTS, samples() / "fonts.sub");
    platform::set_manual_clock(false);
    previous_directory_ = std::filesystem::current_path();
    std::filesystem::current_path(samples());
    host_ = std::make_unique<ScriptedQtHost>();
    // The platform gets a plain pointer; host_ remains the owner, and end_scripted_host withdraws
    // the pointer before the host is destroyed.
    platform::set_host(host_.get());
}

void run_message_loop() {
    try {
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    } catch (const ScriptStuck& stuck) {
        ADD_FAILURE() << "script stuck: " << stuck.why;
    }
}

void end_scripted_host(std::unique_ptr<ScriptedQtHost>& host) {
    // The order matters: the platform lets go of the host before it is destroyed, and only then is
    // the user layer reset.
    platform::set_host(nullptr);
    host.reset();
    // Widgets given to deleteLater are normally deleted by an event loop, and none is running
    // here, so their deletion is forced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::reset_user_state();
}

// May also be called in the middle of a test, followed by SetUp, to start the viewer afresh. The
// scratch folder goes last, after the host and the working directory have been dealt with.
void QtViewerTest::TearDown() {
    end_scripted_host(host_);
    std::filesystem::current_path(previous_directory_);
    scratch_.reset();
}

void QtViewerTest::write_profile(const std::filesystem::path& fonts,
                                 const std::filesystem::path& substitutions) const {
    // Opening the file empties it, so settings saved earlier are lost. The stream is a temporary
    // and closes at the end of the statement, which puts the text on disk before the viewer
    // starts.
    std::ofstream(platform::profile_path()) << "[foliovue]\nfontpath=" << fonts.string()
                                            << "/\nsubfile=" << substitutions.string() << "\n";
}

bool QtViewerTest::run(const std::string& command_line) {
    try {
        // A non-zero exit code is recorded as a failure but still returns true; false is only for
        // a stuck script, whose exception unwinds through foliovue_main to here.
        EXPECT_EQ(foliovue_main(command_line.c_str()), 0);
        return true;
    } catch (const ScriptStuck& stuck) {
        ADD_FAILURE() << "viewer script stuck: " << stuck.why;
        return false;
    }
}

platform::MainWindow* QtViewerTest::window() const {
    return host_->window_widget(main_window);
}

QScrollBar* QtViewerTest::vertical_bar() const {
    return window()->scroll_bar(SB_VERT);
}

// A failed ASSERT leaves only this method, so the calling step carries on after it.
void QtViewerTest::choose(const QString& popup, const QString& item) const {
    QMenuBar* bar = window()->menuBar();
    QAction* popup_action = nullptr;
    for (QAction* a : bar->actions()) {
        if (QString(a->text()).remove('&') == popup) popup_action = a;
    }
    ASSERT_NE(popup_action, nullptr) << popup.toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(popup_action).center());
    QMenu* menu = popup_action->menu();
    ASSERT_TRUE(menu->isVisible()) << popup.toStdString();
    QAction* item_action = nullptr;
    for (QAction* a : menu->actions()) {
        // The mnemonic mark and the shortcut after the tab are cut off before comparing:
        // "&Copy\tCtrl+C" counts as "Copy".
        if (QString(a->text()).remove('&').section('\t', 0, 0) == item) item_action = a;
    }
    ASSERT_NE(item_action, nullptr) << item.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item_action).center());
}

bool QtViewerTest::item_checked(WORD id) const {
    const QAction* action = window()->window_menu().action(id);
    // An id that the menu does not have also gives false, just like an unchecked item.
    return action && action->isChecked();
}

std::filesystem::path QtViewerTest::samples() {
    // Goes two levels up from the test data and resolves the dots: /src/tests/data gives
    // /src/samples.
    return std::filesystem::weakly_canonical(std::filesystem::path(FOLIOVUE_TEST_DATA) / ".." /
                                             ".." / "samples");
}
