// Files dropped on a window: the names wait under a drop handle until the
// program has read them and lets the handle go.
#include <cstring>

#include "platform/desktop.h"
#include "platform/user/internal.h"

using namespace platform;
using namespace platform::user;

namespace {

constexpr WORD query_count = 0xFFFF;

}  // namespace

WORD DragQueryFile(HDROP drop, WORD index, char* buffer, WORD size) {
    const auto found = state().drops.find(drop);
    if (found == state().drops.end()) return 0;
    const std::vector<std::string>& names = found->second;
    if (index == query_count) return static_cast<WORD>(names.size());
    if (index >= names.size()) return 0;
    const std::string& name = names[index];
    if (buffer == nullptr) return static_cast<WORD>(name.size());
    if (name.size() >= size) return 0;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return static_cast<WORD>(name.size());
}

void DragFinish(HDROP drop) {
    state().drops.erase(drop);
}

namespace platform {

void drop_files(HWND window, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const HDROP drop = new_handle();
    state().drops[drop] = paths;
    post(window, WM_DROPFILES, drop, 0, false);
}

}  // namespace platform
