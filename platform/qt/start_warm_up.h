// What the window's first show waits for, made ready ahead on a thread of its
// own while the program opens its document and draws the first page:
// fontconfig's set-up and Qt's list of the installed fonts (the slowest part
// of a start, needed first by the menu bar), and the connection to the
// desktop's session bus, on which the platform theme asks, as the menu bar is
// made, whether the desktop shows menu bars itself.
#pragma once

#include <thread>

namespace platform {

class StartWarmUp {
public:
    StartWarmUp();   // after the QGuiApplication
    ~StartWarmUp();  // before it ends
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace platform
