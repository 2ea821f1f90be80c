// The Qt host: the platform's windows, boxes and dialogs as widgets, and the
// user's input turned into the platform's input calls.
#include "platform/qt/qt_host.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/qt/client_view.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/main_window.h"
#include "platform/qt/message_box.h"
#include "platform/qt/page_painting.h"
#include "platform/user.h"

namespace platform {

namespace {

// Shows the platform's windows, message boxes and dialogs as Qt widgets and carries user input
// back. Notifications from the platform look up the widget by its handle, or a box by its state's
// address, and do nothing when there is none. In the other direction, input is posted as closures,
// which wait_for_input runs once Qt's event processing has returned. New windows are held back,
// along with cursor changes, until a wait, a box or a dialog shows them. Printing runs from
// print_start through print_page to print_end and shares one printer and painter.
COLORREF colour_ref(const QColor& colour) {
    return RGB(static_cast<BYTE>(colour.red()), static_cast<BYTE>(colour.green()),
               static_cast<BYTE>(colour.blue()));
}

// The desktop's window and text colours, as the system colours take them.
std::pair<COLORREF, COLORREF> desktop_colours() {
    const QPalette palette = QGuiApplication::palette();
    return {colour_ref(palette.color(QPalette::Base)), colour_ref(palette.color(QPalette::Text))};
}

}  // namespace

QtHost::QtHost() {
    // Message times and GetCurrentTime run on the real clock here.
    set_manual_clock(false);
    wake_.setSingleShot(true);
    const auto [window_colour, text_colour] = desktop_colours();
    set_sys_color(COLOR_WINDOW, window_colour);
    set_sys_color(COLOR_WINDOWTEXT, text_colour);
    // Kept so that palette_changed can tell a real change from a palette event that leaves both
    // colours alone.
    shown_colours_ = {window_colour, text_colour};
}

QtHost::~QtHost() {
    // The override cursor belongs to the application, so it would outlast the host.
    if (cursor_overridden_) QGuiApplication::restoreOverrideCursor();
    // A box may be the child of a dialog or window, so boxes are deleted first. The entries are
    // QPointers: one whose widget is already gone is null, and deleting null does nothing.
    for (auto& [box, widget] : boxes_) delete widget.data();
    for (auto& [handle, dialog] : dialogs_) delete dialog;
    for (auto& [handle, window] : windows_) delete window;
}

// Only queues the input; it runs at the next run_inputs, in the order of posting.
void QtHost::post(std::function<void()> input) {
    inputs_.push_back(std::move(input));
}

bool QtHost::modal_open() {
    return top_box() != nullptr || top_dialog() != nullptr;
}

MainWindow* QtHost::window_widget(HWND window) const {
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second;
}

DialogWindow* QtHost::dialog_widget(HWND dialog) const {
    auto found = dialogs_.find(dialog);
    return found == dialogs_.end() ? nullptr : found->second;
}

// The newest box is the one on top. The result is also null when Qt has already deleted its
// widget.
QMessageBox* QtHost::box_widget() const {
    if (box_order_.empty()) return nullptr;
    auto found = boxes_.find(box_order_.back());
    return found == boxes_.end() ? nullptr : found->second.data();
}

// ---- Waiting -------------------------------------------------------------------

void QtHost::wait_for_input(int timeout_ms) {
    // Qt's own loop never runs, so objects it deletes later are deleted here,
    // where no Qt handler is on the stack.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    follow_file_watches();
    follow_background_jobs();
    if (!held_windows_.empty() && (timeout_ms != 0 || held_since_.elapsed() >= held_show_limit_ms))
        show_held_windows();
    if (inputs_.empty()) {
        if (timeout_ms == 0) {
            // Nobody can have typed or clicked into a window not yet on the
            // screen: while the only windows are held back, a peek (one per
            // font a load defines) has nothing to fetch from Qt.
            if (!only_held_windows()) QCoreApplication::processEvents(QEventLoop::AllEvents);
        } else {
            // Sleeps until an event comes; the timer is one, so a held-back
            // paint is looked at again after the time without any spinning.
            if (timeout_ms > 0) wake_.start(timeout_ms);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            wake_.stop();
        }
    }
    run_inputs();
}

bool QtHost::only_held_windows() const {
    if (held_windows_.empty()) return false;
    for (const auto& [handle, window] : windows_)
        if (window->isVisible()) return false;
    return true;
}

void QtHost::follow_file_watches() {
    const int descriptor = file_watch_descriptor();
    // The notifier is kept while the descriptor number stays the same. A negative descriptor means
    // there is nothing to watch and leaves no notifier.
    if (file_changes_ && file_changes_->socket() == descriptor) return;
    file_changes_.reset();
    // The notifier only ends the wait; the platform reads the changes itself.
    if (descriptor >= 0)
        file_changes_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
}

void QtHost::follow_background_jobs() {
    // The descriptor stays once made; the platform reads it itself.
    if (background_results_) return;
    const int descriptor = background_job_descriptor();
    if (descriptor >= 0)
        background_results_ = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
}

// Inputs posted while one is running are run in the same call, because the queue is tested again
// after each.
void QtHost::run_inputs() {
    // An input may open a box or dialog whose loop comes back here and runs
    // the inputs after it: each is taken off the queue before it runs.
    while (!inputs_.empty()) {
        std::function<void()> input = std::move(inputs_.front());
        inputs_.pop_front();
        input();
    }
}

// ---- Windows --------------------------------------------------------------------

void QtHost::window_created(Window& window) {
    // Replacing the entry would lose the pointer through which the first widget is deleted.
    if (window_widget(window.handle)) return;
    windows_[window.handle] = new MainWindow(*this, window);
}

void QtHost::window_destroyed(HWND window) {
    std::erase(held_windows_, window);
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    MainWindow* widget = found->second;
    // The entry goes first, so later lookups of the handle give null although the widget lives on
    // until the deferred delete in wait_for_input. Deleting it here could pull it from under one
    // of its own handlers.
    windows_.erase(found);
    widget->hide();
    widget->deleteLater();
}

void QtHost::window_shown(Window& window) {
    MainWindow* widget = window_widget(window.handle);
    if (!widget) return;
    // Removing the handle first means that hiding cancels a pending show, and that showing twice
    // does not list the window twice.
    std::erase(held_windows_, window.handle);
    if (!window.visible) {
        widget->hide();
        return;
    }
    if (widget->isVisible()) return;
    // The clock starts with the first held window and is not restarted by later ones, so a series
    // of new windows cannot put off the showing without end.
    if (held_windows_.empty()) held_since_.start();
    held_windows_.push_back(window.handle);
}

void QtHost::show_held_windows() {
    const std::vector<HWND> held = std::move(held_windows_);
    held_windows_.clear();
    for (const HWND handle : held) {
        MainWindow* widget = window_widget(handle);
        if (!widget || widget->isVisible()) continue;
        widget->show_window();
        // Without a window manager nothing activates a new window.
        widget->activateWindow();
        widget->raise();
        widget->client()->setFocus(Qt::ActiveWindowFocusReason);
    }
    if (!held.empty()) apply_cursor(held_cursor_);
}

void QtHost::window_raised(Window& window) {
    MainWindow* widget = window_widget(window.handle);
    if (!widget || !widget->isVisible()) return;
    if (widget->isMinimized()) widget->showNormal();
    widget->activateWindow();
    widget->raise();
}

void QtHost::title_changed(Window& window) {
    if (MainWindow* widget = window_widget(window.handle)) widget->show_title(window);
}

void QtHost::menu_changed(Window& window) {
    if (MainWindow* widget = window_widget(window.handle)) widget->show_menu(window);
}

void QtHost::scroll_changed(Window& window, std::int16_t bar) {
    if (MainWindow* widget = window_widget(window.handle)) widget->show_scroll(window, bar);
}

void QtHost::client_updated(Window& window) {
    if (MainWindow* widget = window_widget(window.handle)) widget->show_client();
}

void QtHost::highlight_changed(Window& window, int milliseconds) {
    MainWindow* widget = window_widget(window.handle);
    if (widget == nullptr) return;
    widget->show_client();
    // An empty highlight needs the repaint only, as there is nothing to clear later.
    if (window.highlight.empty()) return;
    // Tied to the widget: a window closed meanwhile takes the timer with it.
    const HWND handle = window.handle;
    // The timer fires inside Qt's event processing, so it posts the clearing instead of doing it
    // there. The closure carries the handle, not the window, and looks it up again when it runs.
    QTimer::singleShot(milliseconds, widget, [this, handle] {
        post([handle] {
            if (find_window(handle)) clear_highlight(handle);
        });
    });
}

void QtHost::palette_changed() {
    const std::pair<COLORREF, COLORREF> colours = desktop_colours();
    if (colours == shown_colours_) return;
    shown_colours_ = colours;
    // Posted because the call comes from a widget's changeEvent, and the platform is to be told
    // outside Qt's handlers.
    post([colours] { system_colours_changed(colours.first, colours.second); });
}

// ---- Cursor and sound ----------------------------------------------------------------

void QtHost::cursor_changed(HCURSOR cursor, int show_count) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    // Hiding wins over the shape: a wait cursor with a count of -1 is blank. A cursor that is
    // neither the wait nor the hand cursor is shown as an arrow.
    if (show_count < 0) {
        shape = Qt::BlankCursor;
    } else if (cursor != 0 && cursor == LoadCursor(0, IDC_WAIT)) {
        shape = Qt::WaitCursor;
    } else if (cursor != 0 && cursor == LoadCursor(0, IDC_HAND)) {
        shape = Qt::PointingHandCursor;
    }
    held_cursor_ = shape;
    // While windows are held the shape is only recorded; show_held_windows applies it.
    if (held_windows_.empty()) apply_cursor(shape);
}

// Qt keeps override cursors on a stack. cursor_overridden_ keeps this host to one entry: the first
// special shape pushes it, further ones change it in place, and the arrow pops it.
void QtHost::apply_cursor(Qt::CursorShape shape) {
    if (shape == Qt::ArrowCursor) {
        if (cursor_overridden_) QGuiApplication::restoreOverrideCursor();
        cursor_overridden_ = false;
        return;
    }
    if (cursor_overridden_) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        cursor_overridden_ = true;
    }
}

void QtHost::page_box_changed(Window& window, bool focus) {
    if (MainWindow* widget = window_widget(window.handle)) widget->show_page_box(window, focus);
}

void QtHost::find_bar_changed(Window& window) {
    if (MainWindow* widget = window_widget(window.handle)) widget->show_find_bar(window);
}

void QtHost::primary_selection_changed(const std::string& utf8) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(QString::fromStdString(utf8), QClipboard::Selection);
}

void QtHost::clipboard_changed(const std::string& utf8) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
}

bool QtHost::print_start(HWND window, int page_count, double paper_width_inches,
                         double paper_height_inches, int& first, int& last) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setFullPage(true);
    // The document's paper is offered first; the dialog may change it.
    printer_->setPageSize(
        QPageSize(QSizeF(paper_width_inches, paper_height_inches), QPageSize::Inch));
    bool accepted = false;
    if (print_dialog_) {
        accepted = print_dialog_(*printer_);
    } else {
        QPrintDialog dialog(printer_.get(), owner_widget(window));
        dialog.setMinMax(1, page_count);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    const bool range = printer_->printRange() == QPrinter::PageRange && printer_->fromPage() > 0;
    first = range ? printer_->fromPage() : 1;
    last = range ? printer_->toPage() : page_count;
    if (!accepted) printer_.reset();
    return accepted;
}

int QtHost::print_resolution() {
    return printer_ ? printer_->resolution() : 0;
}

bool QtHost::print_page(const Surface& page, double dpi) {
    if (!printer_) return false;
    if (!print_painter_) {
        print_painter_ = std::make_unique<QPainter>();
        if (!print_painter_->begin(printer_.get())) {
            print_painter_.reset();
            printer_.reset();
            return false;
        }
    } else if (!printer_->newPage()) {
        return false;
    }
    paint_page(*print_painter_, *printer_, page, dpi, printer_->colorMode() == QPrinter::GrayScale);
    return true;
}

bool QtHost::print_end() {
    // False when no page was begun, since there is no painter then.
    const bool printed = print_painter_ && print_painter_->end();
    // The painter is released before the printer it was painting on.
    print_painter_.reset();
    printer_.reset();
    return printed;
}

void QtHost::beep() {
    QApplication::beep();
}

bool QtHost::open_url(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

// ---- Boxes ---------------------------------------------------------------------------

QWidget* QtHost::owner_widget(HWND owner) const {
    // An owner may be either kind of widget. With neither, the null result makes a box or print
    // dialog without a parent.
    if (DialogWindow* dialog = dialog_widget(owner)) return dialog;
    if (MainWindow* window = window_widget(owner)) return window;
    return nullptr;
}

void QtHost::give_keys_back(HWND owner) {
    // Without a window manager nobody else gives the owner the focus again.
    if (MainWindow* window = window_widget(owner)) {
        window->activateWindow();
        window->client()->setFocus(Qt::ActiveWindowFocusReason);
    } else if (DialogWindow* dialog = dialog_widget(owner)) {
        dialog->activateWindow();
    }
}

void QtHost::stop_scroll_repeat() {
    for (auto& [handle, window] : windows_) window->release_scroll_bars();
}

void QtHost::box_opened(MessageBoxState& box) {
    show_held_windows();  // a box needs its owner on the screen
    stop_scroll_repeat();
    QMessageBox* message = make_message_box(box, owner_widget(box.owner));
    // The address is the key in boxes_ and is used by the posted answer, so the state must stay in
    // place until box_closed.
    MessageBoxState* state = &box;
    boxes_[state] = message;
    box_order_.push_back(state);
    QObject::connect(message, &QDialog::finished, message, [this, state, message] {
        // Read now, while the widget certainly exists; the posted closure gets only the number.
        const int answer = box_answer(message->standardButton(message->clickedButton()));
        post([this, state, answer] {
            // The box may have gone meanwhile; only an open one is answered.
            // Its loop looks at the answer after every wait: no message is
            // needed to wake it.
            if (boxes_.count(state) && answer != 0) answer_box(*state, answer);
        });
    });
    message->show();
    message->activateWindow();
    message->raise();
}

void QtHost::box_closed(MessageBoxState& box) {
    auto found = boxes_.find(&box);
    if (found == boxes_.end()) return;
    // Copied before the erase, which destroys the map's own pointer. It is null if Qt deleted the
    // widget first, for example along with its parent.
    QPointer<QMessageBox> message = found->second;
    boxes_.erase(found);
    // Removes this box wherever it stands, so boxes need not close in reverse order.
    box_order_.erase(std::remove(box_order_.begin(), box_order_.end(), &box), box_order_.end());
    if (message) {
        // Cut off first, so that nothing the widget does while going away can post another answer.
        message->disconnect();
        message->hide();
        message->deleteLater();
    }
    give_keys_back(box.owner);
}

// ---- Dialogs -------------------------------------------------------------------------

void QtHost::dialog_opened(Dialog& dialog) {
    show_held_windows();
    stop_scroll_repeat();
    QWidget* owner = owner_widget(dialog.owner);
    QWidget* origin = owner;
    // For a main window the dialog gets the client view instead of the whole window; a dialog as
    // owner is passed as it is.
    if (MainWindow* window = window_widget(dialog.owner)) origin = window->client();
    auto* widget = new DialogWindow(*this, dialog, origin);
    dialogs_[dialog.handle] = widget;
    widget->show();
    widget->activateWindow();
    widget->raise();
    widget->show_state(dialog);
}

void QtHost::dialog_changed(Dialog& dialog) {
    if (DialogWindow* widget = dialog_widget(dialog.handle)) widget->show_state(dialog);
}

void QtHost::dialog_closed(Dialog& dialog) {
    auto found = dialogs_.find(dialog.handle);
    if (found == dialogs_.end()) return;
    DialogWindow* widget = found->second;
    // As with windows, the handle stops being found at once while the widget waits for its
    // deferred delete.
    dialogs_.erase(found);
    widget->hide();
    widget->deleteLater();
    give_keys_back(dialog.owner);
}

// ---- Desktop values ---------------------------------------------------------------

int QtHost::double_click_time() {
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

double QtHost::device_pixel_ratio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

void QtHost::initial_client_size(int& width, int& height) {
    // A whole page width (8.5 inches at 100 pixels an inch) where the screen
    // has room, and most of the screen's height; in device pixels.
    int logical_width = 850;
    int logical_height = 1000;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // A room of 1920 by 1040 gives 850 by 940. The lower bounds win on a tiny screen: a room
        // 300 wide still gives 320.
        logical_width = std::clamp(room.width() - 40, 320, 850);
        logical_height = std::clamp(room.height() - 100, 240, 1000);
    }
    const double ratio = GetDevicePixelRatio();
    // At a ratio of 1.5, 850 by 940 becomes 1275 by 1410 device pixels.
    width = static_cast<int>(std::lround(logical_width * ratio));
    height = static_cast<int>(std::lround(logical_height * ratio));
}

}  // namespace platform
