// Handing a URL to the desktop, through the host.
#include "platform/desktop.h"
#include "platform/host.h"

namespace {

// Results of ShellExecute: above 32 is success; 31 means no handler.
constexpr HINSTANCE shell_success = 33;
constexpr HINSTANCE shell_no_association = 31;

}  // namespace

HINSTANCE ShellExecute(HWND /*window*/, const char* /*operation*/, const char* file,
                       const char* /*parameters*/, const char* /*directory*/,
                       std::int16_t /*show*/) {
    if (file == nullptr || platform::host() == nullptr) return shell_no_association;
    return platform::host()->open_url(file) ? shell_success : shell_no_association;
}
