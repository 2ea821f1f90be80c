// The desktop's file chooser, through the host.
#include <cstring>
#include <string>

#include "platform/desktop.h"
#include "platform/host.h"

int ChooseFileToOpen(HWND owner, const char* folder, char* path, int size) {
    if (platform::host() == nullptr || path == nullptr || size <= 0) return chooser_none;
    std::string chosen;
    if (!platform::host()->choose_file_to_open(owner, folder ? folder : "", chosen))
        return chooser_none;
    if (chosen.empty()) return chooser_cancelled;
    // A path that does not fit is no path: the user is not handed a cut one.
    if (chosen.size() >= static_cast<std::size_t>(size)) return chooser_cancelled;
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    return chooser_chosen;
}
