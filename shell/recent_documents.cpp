// The last documents opened, newest first, as profile entries recent1 to
// recent4 and as entries of the File menu between a separator and Exit.
#include "shell/recent_documents.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/names.h"
#include "core/state.h"
#include "platform/kernel.h"
#include "platform/user.h"

namespace {

// Menu entries show the name whole up to this length, else its two ends.
constexpr std::size_t longest_shown_name = 60;
constexpr std::size_t shown_end_length = (longest_shown_name - 3) / 2;

std::string key_of(int index) {
    return "recent" + std::to_string(index + 1);
}

std::string profile_entry(int index) {
    char path[file_name_size];
    GetProfileString(profile_section, key_of(index).c_str(), "", path, sizeof path);
    return path;
}

// "&1 name": the menu's "&" doubled so that it shows, a tab (which would
// start the key text) as a blank, a long name shortened in the middle.
std::string menu_text(int index, const std::string& path) {
    std::string name = path;
    if (name.size() > longest_shown_name) {
        name =
            name.substr(0, shown_end_length) + "..." + name.substr(name.size() - shown_end_length);
    }
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (const char c : name) {
        if (c == '&') text += '&';
        text += c == '\t' ? ' ' : c;
    }
    return text;
}

}  // namespace

std::vector<std::string> recent_documents() {
    std::vector<std::string> paths;
    for (int i = 0; i < recent_count; ++i) {
        std::string path = profile_entry(i);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

void remember_recent_document(const char* path) {
    OFSTRUCT info;
    if (OpenFile(path, &info, OF_EXIST) == HFILE_ERROR) return;
    const std::string full = info.szPathName;
    // A name the profile cannot keep on one line is not kept.
    if (full.find_first_of("\r\n") != std::string::npos) return;
    std::vector<std::string> paths = recent_documents();
    std::erase(paths, full);
    paths.insert(paths.begin(), full);
    if (paths.size() > static_cast<std::size_t>(recent_count)) paths.resize(recent_count);
    for (int i = 0; i < recent_count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const char* value = at < paths.size() ? paths[at].c_str() : nullptr;
        const std::string now = profile_entry(i);
        // Only what changed is written; an entry left over from a gap goes.
        if (value ? now != value : !now.empty()) {
            WriteProfileString(profile_section, key_of(i).c_str(), value);
        }
    }
    show_recent_documents(GetMenu(main_window));
}

void show_recent_documents(HMENU menu) {
    for (int i = 0; i < recent_count; ++i) {
        DeleteMenu(menu, static_cast<WORD>(command_recent_first + i), MF_BYCOMMAND);
    }
    DeleteMenu(menu, recent_separator, MF_BYCOMMAND);
    const std::vector<std::string> paths = recent_documents();
    if (paths.empty()) return;
    for (int i = 0; i < static_cast<int>(paths.size()); ++i) {
        InsertMenu(menu, command_exit, MF_BYCOMMAND | MF_STRING,
                   static_cast<WORD>(command_recent_first + i),
                   menu_text(i, paths[static_cast<std::size_t>(i)]).c_str());
    }
    InsertMenu(menu, command_exit, MF_BYCOMMAND | MF_SEPARATOR, recent_separator, nullptr);
}
