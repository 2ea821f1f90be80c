// Directory lists in dialogs over the real file system: "[..]" and the
// subdirectories in brackets, then the files matching a pattern.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/user.h"
#include "platform/user/internal.h"

using namespace platform;

namespace {

// Fills a dialog's list box from a directory and turns the selected entry back into a path.
// DlgDirList splits its argument into directory and pattern, reads the directory, makes it the
// process's current one and rewrites the argument to the pattern. DlgDirSelect returns a directory
// with a trailing slash, so a caller can append the pattern and pass the result to DlgDirList
// again.
constexpr std::size_t kSelectLimit = 256;  // bytes DlgDirSelect may write, the zero included

// '*' matches any run, '?' any one character, letters without regard to case;
// "*.*" matches every name, dotted or not.
bool matches(const char* pattern, const char* name) {
    // Without this case a name with no dot, such as "README", would fail on the pattern's dot.
    if (std::strcmp(pattern, "*.*") == 0) return true;
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            // Remembers the latest star and where its run began; a later mismatch lengthens that
            // run by one character and retries. With "*.txt" on "a.b.txt", the first dot matches
            // but 't' fails on 'b', so the run grows until it covers "a.b".
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || fold_case(*pattern) == fold_case(*name)) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

bool is_directory(const std::string& name) {
    struct stat info;
    // stat follows links, so a link to a directory counts as one; a name that cannot be examined
    // is treated as a file.
    return stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Reads `directory` (without changing to it): "[name]" for each subdirectory,
// the names of the files that match `pattern`.
bool list_directory(const std::string& directory, const std::string& pattern,
                    std::vector<std::string>& directories, std::vector<std::string>& files) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return false;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The directory is not current yet, so its path must precede the name. Subdirectories are
        // listed whatever the pattern.
        if (is_directory(directory + "/" + name)) {
            directories.push_back("[" + name + "]");
        } else if (matches(pattern.c_str(), name.c_str())) {
            files.push_back(name);
        }
    }
    closedir(dir);
    // Sorted as a sorted list box sorts: without regard to case.
    const auto before = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return fold_case(x) < fold_case(y); });
    };
    std::sort(directories.begin(), directories.end(), before);
    std::sort(files.begin(), files.end(), before);
    return true;
}

std::string current_directory() {
    std::vector<char> buffer(4096);
    if (!getcwd(buffer.data(), buffer.size())) return "";
    return buffer.data();
}

}  // namespace

std::int16_t DlgDirList(HWND dialog, char* path, std::int16_t list_id, std::int16_t static_id,
                        WORD /*attributes*/) {
    Dialog* d = find_dialog_state(dialog);
    if (!d || !path) return 0;
    const std::string given = path;
    const std::size_t slash = given.rfind('/');
    const std::string pattern = slash == std::string::npos ? given : given.substr(slash + 1);
    std::string directory = ".";
    if (slash != std::string::npos) directory = slash == 0 ? "/" : given.substr(0, slash);
    std::vector<std::string> directories;
    std::vector<std::string> files;
    // Reading comes before chdir, so an unreadable directory leaves the current directory, the
    // controls and the caller's path as they were. An empty pattern lists everything, yet is
    // written back empty.
    if (!list_directory(directory, pattern.empty() ? "*.*" : pattern, directories, files)) return 0;
    if (chdir(directory.c_str()) != 0) return 0;

    if (Control* list = d->control(list_id)) {
        list->items.clear();
        // The root has no parent to offer. This relies on chdir having already happened.
        if (current_directory() != "/") list->items.push_back("[..]");
        list->items.insert(list->items.end(), directories.begin(), directories.end());
        list->items.insert(list->items.end(), files.begin(), files.end());
        list->selection = -1;
    }
    if (static_id != 0) {
        if (Control* label = d->control(static_id)) label->text = current_directory();
    }
    // A suffix of what the caller passed in, so it always fits.
    std::memcpy(path, pattern.c_str(), pattern.size() + 1);
    host()->dialog_changed(*d);
    return 1;
}

BOOL DlgDirSelect(HWND dialog, char* out, std::int16_t list_id) {
    if (!out) return FALSE;
    out[0] = '\0';
    Dialog* d = find_dialog_state(dialog);
    const Control* list = d ? d->control(list_id) : nullptr;
    if (!list || list->selection < 0 || list->selection >= static_cast<int>(list->items.size()))
        return FALSE;
    const std::string& entry = list->items[static_cast<std::size_t>(list->selection)];
    std::string chosen = entry;
    BOOL directory = FALSE;
    if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
        // "[docs]" becomes "docs/" and "[..]" becomes "../". A file and a missing selection both
        // return FALSE, but the latter leaves the output empty.
        chosen = entry.substr(1, entry.size() - 2) + "/";
        directory = TRUE;
    }
    const std::size_t n = std::min(chosen.size(), kSelectLimit - 1);
    std::memcpy(out, chosen.data(), n);
    out[n] = '\0';
    return directory;
}
