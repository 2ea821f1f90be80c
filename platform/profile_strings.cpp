// GetProfileString and WriteProfileString over the profile file.
#include <cstring>
#include <string>

#include "platform/kernel.h"
#include "platform/profile_file.h"

namespace {

// set_value cleans the key and value but puts the section in its header as given, so the section's
// line breaks have to go before the call. The name must not be null.
std::string clean_name(const char* name) {
    std::string result;
    for (const char* p = name; *p; ++p) {
        if (*p != '\r' && *p != '\n') result += *p;
    }
    return result;
}

}  // namespace

std::int16_t GetProfileString(const char* section, const char* key, const char* default_value,
                              char* buffer, std::int16_t size) {
    if (!buffer || size <= 0) return 0;
    std::string value = default_value ? default_value : "";
    // Without a section or key the file is not read and the default is returned.
    if (section && key) {
        const auto lines = platform::profile::read_lines(platform::profile_path());
        const auto found = platform::profile::find_value(lines, clean_name(section), key);
        // An entry with an empty value still replaces the default.
        if (found) value = *found;
    }
    // The size counts the terminating zero.
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    // A longer value is cut: with size 5, "abcdef" is stored as "abcd" and 4 is returned.
    const std::size_t count = value.size() < room ? value.size() : room;
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return static_cast<std::int16_t>(count);
}

// A null key removes the section and a null value removes the key, both through set_value.
BOOL WriteProfileString(const char* section, const char* key, const char* value) {
    if (!section) return FALSE;
    const std::string& path = platform::profile_path();
    bool complete = true;
    auto lines = platform::profile::read_lines(path, &complete);
    if (!complete) return FALSE;  // never replace a file we could not read
    platform::profile::set_value(lines, clean_name(section), key, value);
    return platform::profile::write_lines_atomically(path, lines) ? TRUE : FALSE;
}
