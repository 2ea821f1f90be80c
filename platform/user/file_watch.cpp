// Watching files for change with inotify: one descriptor for every watch, each
// watch on the folder of its file, so that writes in place, renames over,
// deletion and creation are all seen.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/desktop.h"
#include "platform/host.h"
#include "platform/user.h"
#include "platform/user/internal.h"

namespace platform {

namespace {

constexpr std::uint32_t watched_events = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE |
                                         IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                         IN_MOVE_SELF;

struct Watch {
    HWND window = 0;
    UINT message = 0;
    int folder = -1;   // inotify watch descriptor of the folder
    std::string name;  // the file's name in it
    bool changed = false;
};

int descriptor = -1;
std::map<WORD, Watch> watches;
WORD next_id = 1;

std::size_t watches_on(int folder) {
    std::size_t count = 0;
    for (const auto& [id, watch] : watches) count += watch.folder == folder ? 1 : 0;
    return count;
}

// An event about the folder itself (gone, moved) concerns every file in it.
bool concerns(const inotify_event& event, const Watch& watch) {
    if (event.wd != watch.folder) return false;
    if (event.len == 0) return true;
    return watch.name == event.name;
}

void note(const inotify_event& event) {
    for (auto& [id, watch] : watches)
        if (concerns(event, watch)) watch.changed = true;
}

}  // namespace

WORD watch_file(HWND window, const std::string& path, UINT message) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!host()->watches_files()) return 0;
    if (descriptor < 0) descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) return 0;
    // The same folder watched twice gives the same descriptor.
    const int wd = inotify_add_watch(descriptor, folder.c_str(), watched_events | IN_ONLYDIR);
    if (wd < 0) {
        if (watches.empty()) {
            close(descriptor);
            descriptor = -1;
        }
        return 0;
    }
    while (next_id == 0 || watches.count(next_id)) ++next_id;
    const WORD id = next_id++;
    watches[id] = Watch{window, message, wd, name, false};
    return id;
}

void unwatch_file(WORD id) {
    const auto found = watches.find(id);
    if (found == watches.end()) return;
    const int folder = found->second.folder;
    watches.erase(found);
    if (watches_on(folder) == 0) inotify_rm_watch(descriptor, folder);
    if (watches.empty() && descriptor >= 0) {
        close(descriptor);
        descriptor = -1;
    }
}

int file_watch_descriptor() {
    return descriptor;
}

std::size_t file_watch_count() {
    return watches.size();
}

namespace user {

void unwatch_all_files() {
    while (!watches.empty()) unwatch_file(watches.begin()->first);
}

void deliver_file_changes() {
    if (descriptor < 0) return;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = read(descriptor, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            note(*event);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    for (auto& [id, watch] : watches) {
        if (!watch.changed) continue;
        watch.changed = false;
        PostMessage(watch.window, watch.message, id, 0);
    }
}

}  // namespace user

}  // namespace platform
