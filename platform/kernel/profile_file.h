// The profile as lines of text: `[section]` headers and `key=value` entries,
// names matched without regard to case. Each line keeps its own ending (LF,
// CRLF, or none for a last line without one) and a byte order mark stays
// where it was, so a rewrite gives back every byte it does not change.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::profile {

// Each line with its ending; a leading byte order mark is a line of its own
// without one.
using Lines = std::vector<std::string>;

// The file's lines; a missing or unreadable file has none. `complete` (when
// given) is false when a file is there but could not be read, so that a rewrite
// would lose what it holds.
Lines read_lines(const std::string& path, bool* complete = nullptr);

// An exclusive flock on `<path>.lock` beside the profile (made when missing,
// never removed), held while the object lives. Every program that edits the
// profile takes it around its read and its replacement.
class Lock {
public:
    explicit Lock(const std::string& path);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    bool held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

// Replaces the file by the lines as they are, writing a temporary file beside
// it and renaming it over the old one, creating the folder when needed.
bool write_lines_atomically(const std::string& path, const Lines& lines);

std::optional<std::string> find_value(const Lines& lines, const std::string& section,
                                      const std::string& key);

// Names and values are written on one line: line breaks are dropped.
std::string without_line_breaks(const char* text);

// A null value removes the key; a null key removes the whole section. New
// lines end as the file's first line does.
void set_value(Lines& lines, const std::string& section, const char* key, const char* value);

}  // namespace platform::profile
