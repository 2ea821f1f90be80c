/*
 * Caches file contents by path in two maps: opens consult current alone, while previous holds the
 * older set from begin_pk_copy_set until end_pk_copy_set settles which survives.
 */
#include "fonts/pk_copies.h"

#include <map>
#include <string>

#include "core/memory_stream.h"

namespace {

using copy_set = std::map<std::string, file_bytes>;

copy_set current;
copy_set previous;

}  // namespace

stream open_pk_copy(const char* path) {
    auto found = current.find(path);
    if (found == current.end()) {
        file_bytes bytes = read_whole_file(path);
        // A failed read leaves no entry, so the next open tries again.
        if (!bytes) return nullptr;
        found = current.emplace(path, std::move(bytes)).first;
    }
    return open_memory_stream(found->second);
}

void forget_pk_copies() {
    current.clear();
    previous.clear();
}

void begin_pk_copy_set() {
    previous = std::move(current);
    // A moved-from map has unspecified contents.
    current.clear();
}

void keep_pk_copy(const char* path) {
    const auto found = previous.find(path);
    if (found != previous.end()) current[path] = found->second;
}

void end_pk_copy_set(bool keep_new) {
    // Needs a begin_pk_copy_set first: otherwise previous is empty and current is lost.
    if (!keep_new) current = std::move(previous);
    previous.clear();
}
