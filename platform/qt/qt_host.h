// The real window: shows the platform's windows, menus, scroll bars, boxes and
// dialogs as Qt widgets and turns the user's input into the platform's input
// calls.
//
// Input never reaches the platform from inside a Qt event handler: handlers
// post it here, and it runs when the program next waits for input, from the
// program's own loop. So a dialog procedure that ends its dialog or opens a
// box never deletes or nests under the widget whose handler is running.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/host.h"

class QDialog;
class QPainter;
class QPrinter;
class QMessageBox;
class QWidget;

namespace platform {

class MainWindow;
class DialogWindow;

class QtHost : public Host {
public:
    QtHost();  // needs the QApplication; takes the system colours from its palette
    ~QtHost() override;

    // Queue input found by a widget; it runs at the next wait_for_input.
    void post(std::function<void()> input);
    bool input_pending() const { return !inputs_.empty(); }
    // True while a box or dialog is up: the main window then takes no input.
    static bool modal_open();
    // The desktop's palette changed: new system colours, if they differ.
    void palette_changed();

    // The widgets that show the platform's state (null when there is none).
    MainWindow* window_widget(HWND window) const;
    DialogWindow* dialog_widget(HWND dialog) const;
    QMessageBox* box_widget() const;  // the innermost open box

    // Shows the windows whose showing is held back (see window_shown).
    void show_held_windows();
    // Windows are waiting to be shown, and none is on the screen yet.
    bool only_held_windows() const;

    // Host interface.
    void wait_for_input(int timeout_ms) override;
    void window_created(Window& window) override;
    void window_destroyed(HWND window) override;
    void window_shown(Window& window) override;
    void window_raised(Window& window) override;
    void title_changed(Window& window) override;
    void menu_changed(Window& window) override;
    void scroll_changed(Window& window, std::int16_t bar) override;
    void client_updated(Window& window) override;
    void cursor_changed(HCURSOR cursor, int show_count) override;
    void beep() override;
    bool open_url(const std::string& url) override;
    bool choose_file_to_open(HWND owner, const std::string& folder, std::string& path) override;
    void highlight_changed(Window& window, int milliseconds) override;
    void find_bar_changed(Window& window) override;
    void page_box_changed(Window& window, bool focus) override;
    void clipboard_changed(const std::string& utf8) override;
    void primary_selection_changed(const std::string& utf8) override;
    bool print_start(HWND window, int page_count, double paper_width_inches,
                     double paper_height_inches, int& first, int& last) override;
    int print_resolution() override;
    bool print_page(const Surface& page, double dpi) override;
    bool print_end() override;
    // Tests answer the print dialog with this instead (true: print).
    void set_print_dialog(std::function<bool(QPrinter&)> answer) {
        print_dialog_ = std::move(answer);
    }
    void box_opened(MessageBoxState& box) override;
    void box_closed(MessageBoxState& box) override;
    void dialog_opened(Dialog& dialog) override;
    void dialog_changed(Dialog& dialog) override;
    void dialog_closed(Dialog& dialog) override;
    int double_click_time() override;
    double device_pixel_ratio() override;
    void initial_client_size(int& width, int& height) override;

private:
    void run_inputs();
    QWidget* owner_widget(HWND owner) const;
    void stop_scroll_repeat();
    void give_keys_back(HWND owner);  // the owner of a closed box or dialog is active again
    void follow_file_watches();       // wake up when a watched file changes
    void follow_background_jobs();    // and when a background job has finished

    std::deque<std::function<void()>> inputs_;
    QTimer wake_;  // ends a wait with a time limit
    std::unique_ptr<QSocketNotifier> file_changes_;
    std::unique_ptr<QSocketNotifier> background_results_;
    std::map<HWND, MainWindow*> windows_;
    std::map<HWND, DialogWindow*> dialogs_;
    std::map<MessageBoxState*, QPointer<QMessageBox>> boxes_;
    std::deque<MessageBoxState*> box_order_;
    std::pair<COLORREF, COLORREF> shown_colours_;  // window and text colours last given
    bool cursor_overridden_ = false;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> print_painter_;
    std::function<bool(QPrinter&)> print_dialog_;
    // A window the program has shown appears once the program first waits
    // for input, so that it is drawn once, with what the program drew into it
    // meanwhile (the first page of the file it opens), not blank first; a
    // long load shows it after held_show_limit_ms.
    std::vector<HWND> held_windows_;
    QElapsedTimer held_since_;
    static constexpr qint64 held_show_limit_ms = 150;
    // The cursor shape the program asked for while no window was up yet: a
    // themed cursor costs a theme lookup, which only a visible window needs.
    Qt::CursorShape held_cursor_ = Qt::ArrowCursor;
    void apply_cursor(Qt::CursorShape shape);
};

}  // namespace platform
