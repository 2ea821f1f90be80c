// A top-level platform window as a Qt main window.
#include "platform/qt/main_window.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QUrl>
#include <cmath>

#include "platform/qt/client_view.h"
#include "platform/qt/find_bar.h"
#include "platform/qt/icon.h"
#include "platform/qt/page_box.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/screen_room.h"
#include "platform/qt/scroll_bar_input.h"
#include "platform/qt/window_menu.h"

namespace platform {

MainWindow::MainWindow(QtHost& host, const Window& window) : host_(host), handle_(window.handle) {
    auto* centre = new QWidget(this);
    auto* grid = new QGridLayout(centre);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    client_ = new ClientView(host, handle_, centre);
    vertical_ = new QScrollBar(Qt::Vertical, centre);
    horizontal_ = new QScrollBar(Qt::Horizontal, centre);
    grid->addWidget(client_, 0, 0);
    grid->addWidget(vertical_, 0, 1);
    grid->addWidget(horizontal_, 1, 0);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    setCentralWidget(centre);
    // The status bar holds the page box from the start, so that the client
    // area keeps its size when the first page is shown.
    page_box_ = new PageBox(host, handle_, client_, this);
    statusBar()->addPermanentWidget(page_box_);
    statusBar()->setSizeGripEnabled(false);
    setFocusProxy(client_);
    client_->setMinimumSize(1, 1);
    setAcceptDrops(true);

    vertical_input_ = new ScrollBarInput(host, handle_, SB_VERT, vertical_);
    horizontal_input_ = new ScrollBarInput(host, handle_, SB_HORZ, horizontal_);
    client_->set_wheel_targets(vertical_input_, horizontal_input_);
    vertical_->setVisible(window.style & WS_VSCROLL);
    horizontal_->setVisible(window.style & WS_HSCROLL);

    // The class's icon is the program's one icon resource.
    if (window.icon) {
        if (const IconResource* icon = find_icon("Dviicon")) setWindowIcon(make_icon(*icon));
    }
    show_title(window);
    show_scroll(window, SB_VERT);
    show_scroll(window, SB_HORZ);

    // No larger than the screens, whatever size is asked for: Qt's own
    // buffer of the window is as large as the window.
    fit_to_screens();
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &MainWindow::fit_to_screens);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &MainWindow::fit_to_screens);
}

void MainWindow::fit_to_screens() {
    for (const QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, this, &MainWindow::fit_to_screens,
                Qt::UniqueConnection);
    const QSize room = desktop_size();
    if (!room.isEmpty()) setMaximumSize(room);
}

MainWindow::~MainWindow() = default;

QScrollBar* MainWindow::scroll_bar(std::int16_t bar) const {
    return bar == SB_VERT ? vertical_ : horizontal_;
}

void MainWindow::show_title(const Window& window) {
    setWindowTitle(QString::fromStdString(window.title));
}

void MainWindow::show_menu(const Window& window) {
    if (menu_) menu_->show_state(window.menu ? find_menu_state(window.menu) : nullptr);
}

WindowMenu& MainWindow::window_menu() {
    // Made at the first show, or when first asked for: the bar needs the
    // fonts and the desktop's answer whether it has a menu bar of its own.
    if (!menu_) {
        menu_ = std::make_unique<WindowMenu>(host_, handle_, menuBar());
        if (const Window* window = find_window(handle_)) show_menu(*window);
    }
    return *menu_;
}

void MainWindow::show_scroll(const Window& window, std::int16_t bar) {
    if (bar == SB_VERT) vertical_input_->show_state(window.vertical);
    if (bar == SB_HORZ) horizontal_input_->show_state(window.horizontal);
}

void MainWindow::show_client() {
    client_->update();
}

void MainWindow::show_page_box(const Window& window, bool focus) {
    page_box_->show_state(window.page_box, focus);
}

void MainWindow::show_find_bar(const Window& window) {
    // Made when first shown: its text field is the one widget that would
    // need the fonts before the window's first show.
    if (!find_bar_ && !window.find_bar.shown) return;
    if (!find_bar_) find_bar_ = new FindBar(host_, handle_, client_);
    find_bar_->show_state(window.find_bar);
}

void MainWindow::show_window() {
    // Sized only now, around the client the program has drawn: the menu
    // bar's height needs the fonts, read meanwhile (see start_warm_up.h).
    if (!sized_) {
        window_menu();
        if (const Window* window = find_window(handle_))
            fit_client(window->client.width, window->client.height);
        sized_ = true;
    }
    show();
}

void MainWindow::release_scroll_bars() {
    // Disabling a slider stops its repeat timer and lets go of the thumb.
    for (QScrollBar* bar : {vertical_, horizontal_}) {
        if (!bar->isSliderDown() && !bar->underMouse()) continue;
        bar->setEnabled(false);
        bar->setEnabled(true);
    }
}

void MainWindow::fit_client(int device_width, int device_height) {
    if (device_width <= 0 || device_height <= 0) return;
    const double ratio = devicePixelRatioF();
    const int width = static_cast<int>(std::ceil(device_width / ratio));
    const int height = static_cast<int>(std::ceil(device_height / ratio));
    const int extra_width = vertical_->isVisibleTo(this) ? vertical_->sizeHint().width() : 0;
    const int extra_height =
        (horizontal_->isVisibleTo(this) ? horizontal_->sizeHint().height() : 0) +
        (menuBar()->isVisibleTo(this) ? menuBar()->sizeHint().height() : 0) +
        (statusBar()->isVisibleTo(this) ? statusBar()->sizeHint().height() : 0);
    resize(width + extra_width, height + extra_height);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The program decides (it refuses while busy, with a beep).
    event->ignore();
    if (QtHost::modal_open()) return;
    const HWND handle = handle_;
    host_.post([handle] {
        if (find_window(handle)) system_command(handle, SC_CLOSE);
    });
}

namespace {

std::vector<std::string> local_files(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!QtHost::modal_open() && !local_files(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = local_files(event->mimeData());
    if (paths.empty() || QtHost::modal_open()) return;
    event->acceptProposedAction();
    const HWND handle = handle_;
    host_.post([handle, paths] {
        if (find_window(handle)) drop_files(handle, paths);
    });
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) host_.palette_changed();
}

}  // namespace platform
