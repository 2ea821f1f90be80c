// GetProfileString and WriteProfileString over the profile file.
#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "platform/kernel/profile_file.h"

namespace profile = platform::profile;

std::int16_t GetProfileString(const char* section, const char* key, const char* default_value,
                              char* buffer, std::int16_t size) {
    if (!buffer || size <= 0) return 0;
    std::string value = default_value ? default_value : "";
    if (section && key) {
        const auto lines = profile::read_lines(platform::profile_path());
        const auto found = profile::find_value(lines, profile::without_line_breaks(section), key);
        if (found) value = *found;
    }
    // The size counts the terminating zero.
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t count = value.size() < room ? value.size() : room;
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return static_cast<std::int16_t>(count);
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
    if (!section) return FALSE;
    const std::string& path = platform::profile_path();
    // Another program saving meanwhile would have its keys written over with
    // the ones read here: each save reads and replaces under the lock.
    const profile::Lock lock(path);
    if (!lock.held()) return FALSE;
    bool complete = true;
    auto lines = profile::read_lines(path, &complete);
    if (!complete) return FALSE;  // never replace a file we could not read
    profile::set_value(lines, profile::without_line_breaks(section), key, value);
    return profile::write_lines_atomically(path, lines) ? TRUE : FALSE;
}
