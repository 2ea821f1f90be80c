// The lock on the process's environment.
#include <mutex>

#include "platform/kernel.h"

namespace platform {

std::mutex& environment_mutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace platform
