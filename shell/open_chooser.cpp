/*
 * Offers the desktop's file chooser for an Open and tells the caller whether the request has been
 * dealt with. A profile setting is asked first, and a chosen name goes on to open_named_document.
 */
#include "shell/open_chooser.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/names.h"
#include "platform/desktop.h"
#include "platform/kernel.h"
#include "shell/named_open.h"

namespace {

constexpr int setting_size = 16;

bool chooser_wanted() {
    char value[setting_size];
    GetProfileString(profile_section, "filechooser", "1", value, sizeof value);
    // Only the exact text 0 turns the chooser off; a missing entry reads as 1.
    return std::strcmp(value, "0") != 0;
}

// The shown document's folder, else the working folder.
std::string start_folder() {
    std::error_code error;
    if (document_open != 0) return std::filesystem::path(dvi_path).parent_path().string();
    // With the error code a failed lookup gives an empty folder instead of an exception.
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string() : here.string();
}

}  // namespace

bool open_with_desktop_chooser(HWND window) {
    if (!chooser_wanted()) return false;
    char chosen[file_name_size];
    switch (ChooseFileToOpen(window, start_folder().c_str(), chosen, sizeof chosen)) {
        case chooser_cancelled:
            return true;
        case chooser_chosen:
            open_named_document(window, chosen);
            return true;
        default:
            return false;
    }
}
