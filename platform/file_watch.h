// Watching files for change (Linux inotify). A watch looks at the file's
// folder, so that a file written in place, renamed over, deleted or created
// again is all seen; each batch of changes found posts one message to the
// window that asked. Both hosts wake up when the descriptor is readable.
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

namespace platform {

// A watch id (nonzero), or 0 when the folder cannot be watched. `message`
// arrives with wParam = the id.
WORD watch_file(HWND window, const std::string& path, UINT message);
void unwatch_file(WORD id);
void unwatch_all_files();

// The descriptor to wait on, -1 while nothing is watched.
int file_watch_descriptor();
std::size_t file_watch_count();

// Reads what the descriptor holds without waiting and posts the messages.
void deliver_file_changes();

}  // namespace platform
