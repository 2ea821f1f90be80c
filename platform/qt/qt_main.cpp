// The QApplication and the QtHost for one run of the program.
#include "platform/qt/qt_main.h"

#include <QApplication>
#include <memory>

#include "platform/qt/instance_channel.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/start_warm_up.h"

namespace platform {

int run_in_qt_host(int argc, char** argv, const std::function<int()>& program,
                   const char* channel_class, const std::string& hand_over_message) {
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window caption.
    QApplication::setApplicationName("foliovue");
    // Ties the window to the desktop entry (its icon and name on Wayland).
    QGuiApplication::setDesktopFileName("foliovue");
    if (!hand_over_message.empty() && hand_over(hand_over_message)) return 0;
    const StartWarmUp warm_up;
    QtHost host;
    set_host(&host);
    std::unique_ptr<InstanceChannel> channel;
    if (channel_class != nullptr) channel = std::make_unique<InstanceChannel>(host, channel_class);
    const int result = program();
    channel.reset();
    set_host(nullptr);
    return result;
}

}  // namespace platform
