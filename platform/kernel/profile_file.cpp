// Reading, editing and atomically rewriting the profile's lines.
#include "platform/kernel/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/text.h"

namespace platform::profile {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Blanks go from both ends only, and a text of nothing but blanks gives an empty string, which
// callers use as the test for a blank line.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The name in a `[name]` line, or nothing when the line is not a header.
std::optional<std::string> section_of(const std::string& line) {
    // Blanks around the brackets and inside them don't count, and text after the first ] is
    // ignored: " [ Main ] x" gives "Main". "[]" is still a header, with an empty name.
    const std::string text = trimmed(line);
    if (text.size() < 2 || text.front() != '[') return std::nullopt;
    const auto close = text.find(']');
    if (close == std::string::npos) return std::nullopt;
    return trimmed(text.substr(1, close - 1));
}

// The name ends at the first '=', so "Size = 4" is an entry for "size". A line whose name starts
// with ';' is a comment and never matches.
bool is_entry_for(const std::string& line, const std::string& key) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) return false;
    const std::string name = trimmed(line.substr(0, equals));
    return !name.empty() && name[0] != ';' && same_ignoring_case(name, key);
}

// "\r\n", "\n" or "" at the end of the line.
std::string_view ending_of(const std::string& line) {
    if (line.empty() || line.back() != '\n') return {};
    const bool crlf = line.size() >= 2 && line[line.size() - 2] == '\r';
    return crlf ? "\r\n" : "\n";
}

// The ending new lines get: that of the file's first line that has one.
std::string_view file_ending(const Lines& lines) {
    for (const std::string& line : lines)
        if (!ending_of(line).empty()) return ending_of(line);
    return "\n";
}

// Whether line `i` is the byte order mark that began the file.
bool is_mark(const Lines& lines, std::size_t i) {
    return i == 0 && lines[0] == byte_order_mark;
}

// Puts a line of this text before `at`. A line put after a last line that has
// no ending gives it the file's ending and becomes that last line itself.
void insert_line(Lines& lines, std::size_t at, const std::string& text) {
    const std::string_view ending = file_ending(lines);
    if (at == lines.size() && at > 0 && ending_of(lines[at - 1]).empty() &&
        !is_mark(lines, at - 1)) {
        lines[at - 1] += ending;
        lines.push_back(text);
        return;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), text + std::string(ending));
}

// [begin, end) of the first section with that name: begin is its header line.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The section runs up to the next header of whatever name, or to the end of the lines. A later
// section with the same name is not looked at.
std::optional<Range> find_section(const Lines& lines, const std::string& section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = section_of(lines[i]);
        if (!name || !same_ignoring_case(*name, section)) continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !section_of(lines[end])) ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> find_entry(const Lines& lines, Range range, const std::string& key) {
    // Starts after the header line; when a key is there twice, the first entry counts.
    for (std::size_t i = range.begin + 1; i < range.end; ++i) {
        if (is_entry_for(lines[i], key)) return i;
    }
    return std::nullopt;
}

// The rename itself reaches the disk only with its folder.
void sync_folder(const std::filesystem::path& file) {
    // A bare file name has no parent path, so the current folder is the one synced.
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The file's bytes, read through a close-on-exec descriptor.
bool read_whole(const std::string& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char chunk[4096];
    ssize_t got = 0;
    while ((got = read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
    }
    close(fd);
    return got == 0;
}

}  // namespace

// A break kept in a name or value would start a new line, read back as an entry or header of its
// own: "a\n[b]" becomes "a[b]". The text must not be null.
std::string without_line_breaks(const char* text) {
    std::string result;
    for (const char* p = text; *p; ++p) {
        if (*p != '\r' && *p != '\n') result += *p;
    }
    return result;
}

Lines read_lines(const std::string& path, bool* complete) {
    Lines lines;
    if (complete) *complete = true;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return lines;
    std::string text;
    if (!std::filesystem::is_regular_file(status) || !read_whole(path, text)) {
        if (complete) *complete = false;
        return lines;
    }
    std::size_t start = 0;
    if (text.compare(0, byte_order_mark.size(), byte_order_mark) == 0) {
        lines.emplace_back(byte_order_mark);
        start = byte_order_mark.size();
    }
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string::npos ? text.size() : newline + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// The lock sits on a file of its own because saving renames a new file over the profile: a lock on
// the profile would stay with the replaced one. The folder is made first, since the lock file may
// be the first thing in it.
Lock::Lock(const std::string& path) {
    const std::string lock_path = path + ".lock";
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(lock_path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    descriptor_ = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file made by someone else may be ours to read only.
    if (descriptor_ < 0) descriptor_ = open(lock_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) return;
    int result;
    // Waits until the present holder lets go; a signal that interrupts the wait only starts it
    // again.
    do {
        result = flock(descriptor_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        close(descriptor_);
        // held() reads this value, so a failed lock must not leave a descriptor number behind.
        descriptor_ = -1;
    }
}

Lock::~Lock() {
    if (descriptor_ >= 0) close(descriptor_);  // closing releases the lock
}

bool write_lines_atomically(const std::string& path, const Lines& lines) {
    std::filesystem::path target(path);
    std::error_code error;
    // A profile kept as a link (to a folder of dotfiles, say) stays a link: the
    // file it points to is the one replaced.
    if (std::filesystem::is_symlink(target, error)) {
        const auto resolved = std::filesystem::weakly_canonical(target, error);
        if (!error) target = resolved;
    }
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);

    const std::string final_name = target.string();
    std::string temporary = final_name + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    std::string text;
    for (const auto& line : lines) text += line;
    bool ok = true;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) {
        // Keep the old file's permissions; mkostemp makes the file private.
        const auto old = std::filesystem::status(target, error);
        if (!error && std::filesystem::exists(old)) {
            std::filesystem::permissions(temporary, old.permissions(), error);
        } else {
            std::filesystem::permissions(temporary, std::filesystem::perms(0644), error);
        }
        ok = std::rename(temporary.c_str(), final_name.c_str()) == 0;
    }
    if (ok) sync_folder(target);
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

std::optional<std::string> find_value(const Lines& lines, const std::string& section,
                                      const std::string& key) {
    const auto range = find_section(lines, section);
    if (!range) return std::nullopt;
    const auto entry = find_entry(lines, *range, key);
    if (!entry) return std::nullopt;
    const std::string& line = lines[*entry];
    // Only the first '=' divides the line: "a=b=c" gives "b=c". "a=" gives an empty value, which
    // is not the same as no entry.
    return trimmed(line.substr(line.find('=') + 1));
}

void set_value(Lines& lines, const std::string& section, const char* key, const char* value) {
    const auto range = find_section(lines, section);
    if (!key) {
        if (range) lines.erase(lines.begin() + range->begin, lines.begin() + range->end);
        return;
    }
    const std::string name = without_line_breaks(key);
    if (!range) {
        if (!value) return;
        const bool after_text =
            !lines.empty() && !trimmed(lines.back()).empty() && !is_mark(lines, lines.size() - 1);
        if (after_text) insert_line(lines, lines.size(), "");
        insert_line(lines, lines.size(), "[" + section + "]");
        insert_line(lines, lines.size(), name + "=" + without_line_breaks(value));
        return;
    }
    const auto entry = find_entry(lines, *range, name);
    if (entry) {
        if (value) {
            lines[*entry] =
                name + "=" + without_line_breaks(value) + std::string(ending_of(lines[*entry]));
        } else {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*entry));
        }
        return;
    }
    if (!value) return;
    // Add after the section's last entry, before any blank lines that separate it.
    std::size_t at = range->end;
    while (at > range->begin + 1 && trimmed(lines[at - 1]).empty()) --at;
    insert_line(lines, at, name + "=" + without_line_breaks(value));
}

}  // namespace platform::profile
