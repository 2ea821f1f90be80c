// The QApplication and the QtHost for one run of the program.
#include "platform/qt/qt_main.h"

#include <QApplication>

#include "platform/qt/qt_host.h"

namespace platform {

int run_in_qt_host(int argc, char** argv, const std::function<int()>& program) {
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window caption.
    QApplication::setApplicationName("foliovue");
    // Ties the window to the desktop entry (its icon and name on Wayland).
    QGuiApplication::setDesktopFileName("foliovue");
    QtHost host;
    set_host(&host);
    const int result = program();
    set_host(nullptr);
    return result;
}

}  // namespace platform
