// A top-level window of the platform: caption, icon, menu bar, client area and
// the two scroll bars. Closing it only asks the program (SC_CLOSE); the program
// destroys the window itself.
#pragma once

#include <QMainWindow>
#include <memory>

#include "platform/host.h"

class QScrollBar;

namespace platform {

class ClientView;
class FindBar;
class PageBox;
class QtHost;
class ScrollBarInput;
class WindowMenu;

class MainWindow : public QMainWindow {
public:
    MainWindow(QtHost& host, const Window& window);
    ~MainWindow() override;

    HWND handle() const { return handle_; }
    ClientView* client() const { return client_; }
    QScrollBar* scroll_bar(std::int16_t bar) const;
    WindowMenu& window_menu();

    void show_title(const Window& window);
    void show_menu(const Window& window);
    void show_scroll(const Window& window, std::int16_t bar);
    void show_client();
    void show_find_bar(const Window& window);
    FindBar* find_bar() const { return find_bar_; }  // null until first shown
    void show_page_box(const Window& window, bool focus);
    PageBox* page_box() const { return page_box_; }
    // Shows the window, sized around its client area the first time.
    void show_window();
    // Stops a held button's auto-repeat and any thumb drag.
    void release_scroll_bars();
    // Sizes the window so that its client area gets this size.
    void fit_client(int width, int height);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Local files dropped on the window go to the program (WM_DROPFILES).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit_to_screens();

    QtHost& host_;
    HWND handle_;
    ClientView* client_;
    FindBar* find_bar_ = nullptr;
    PageBox* page_box_;
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    ScrollBarInput* vertical_input_;
    ScrollBarInput* horizontal_input_;
    std::unique_ptr<WindowMenu> menu_;
    bool sized_ = false;
};

}  // namespace platform
