// The millisecond clock. Real time comes from a monotonic clock; tests and the
// headless host drive it by hand so that delays are deterministic.
#include <chrono>

#include "platform/kernel.h"

namespace {

bool manual = false;
DWORD manual_now = 0;

DWORD monotonic_ms() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // The platform's clock is 32 bits wide and wraps.
    return static_cast<DWORD>(static_cast<unsigned long long>(ms) & 0xFFFFFFFFu);
}

}  // namespace

DWORD GetCurrentTime() {
    return manual ? manual_now : monotonic_ms();
}

namespace platform {

void set_manual_clock(bool on, DWORD start) {
    manual = on;
    manual_now = start;
}

bool clock_is_manual() {
    return manual;
}

void advance_clock(DWORD ms) {
    manual_now = static_cast<DWORD>(manual_now + ms);
}

}  // namespace platform
