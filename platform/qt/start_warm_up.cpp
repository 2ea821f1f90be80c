// The thread that readies the fonts and the session bus for the first show.
#include "platform/qt/start_warm_up.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QStringList>
#include <mutex>

#include "platform/kernel.h"

namespace platform {

// Both are thread-safe and made once per process: the first call from any
// thread makes them, and a later call from the window finds them made (or
// waits until they are). fontconfig and the bus read the environment as they
// start, so the thread holds the environment's lock meanwhile.
StartWarmUp::StartWarmUp()
    : thread_([] {
          const std::lock_guard<std::mutex> lock(environment_mutex());
          QFontDatabase::families();
          QDBusConnection::sessionBus();
      }) {}

StartWarmUp::~StartWarmUp() {
    thread_.join();
}

}  // namespace platform
