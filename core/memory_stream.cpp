#include "core/memory_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <new>

namespace {

// Measured on whole pages at 100 and 300 dpi: 64 bytes read a page's DVI and
// PK packets in the fewest instructions (8 KB, the default, took half as many
// again).
constexpr std::size_t stream_buffer_bytes = 64;

struct cursor {
    file_bytes bytes;
    off64_t position = 0;
    char buffer[stream_buffer_bytes] = {};
};

ssize_t read_cookie(void* cookie, char* buffer, size_t size) {
    auto* c = static_cast<cursor*>(cookie);
    const auto length = static_cast<off64_t>(c->bytes->size());
    if (c->position >= length) return 0;
    const auto count = std::min<off64_t>(static_cast<off64_t>(size), length - c->position);
    std::copy_n(c->bytes->data() + c->position, count, buffer);
    c->position += count;
    return static_cast<ssize_t>(count);
}

int seek_cookie(void* cookie, off64_t* offset, int whence) {
    auto* c = static_cast<cursor*>(cookie);
    off64_t base = 0;
    if (whence == SEEK_CUR) base = c->position;
    if (whence == SEEK_END) base = static_cast<off64_t>(c->bytes->size());
    // As with a file, only a position before the start is refused.
    if (*offset < -base || *offset > std::numeric_limits<off64_t>::max() - base) {
        errno = EINVAL;
        return -1;
    }
    c->position = base + *offset;
    *offset = c->position;
    return 0;
}

int close_cookie(void* cookie) {
    delete static_cast<cursor*>(cookie);
    return 0;
}

// Up to size bytes from fd; the file may be shorter than it was when measured.
bool read_all(int fd, std::vector<unsigned char>& out) {
    std::size_t done = 0;
    for (;;) {
        if (done == out.size()) out.resize(out.size() < 4096 ? 4096 : out.size() * 2);
        const ssize_t n = read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return true;
}

}  // namespace

file_bytes read_whole_file(const char* path) {
    // Non-blocking, so that a pipe or device is refused at once rather than waited on.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info;
    file_bytes result;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        try {
            auto bytes = std::make_shared<std::vector<unsigned char>>();
            bytes->reserve(static_cast<std::size_t>(info.st_size) + 1);
            if (read_all(fd, *bytes)) result = std::move(bytes);
        } catch (const std::bad_alloc&) {
            result = nullptr;
        }
    }
    close(fd);
    return result;
}

stream open_memory_stream(file_bytes bytes) {
    if (!bytes) return nullptr;
    auto* c = new (std::nothrow) cursor{std::move(bytes), 0, {}};
    if (c == nullptr) return nullptr;
    const cookie_io_functions_t functions{read_cookie, nullptr, seek_cookie, close_cookie};
    stream s = fopencookie(c, "rb", functions);
    if (s == nullptr) {
        delete c;
        return nullptr;
    }
    // A seek on a stream of this kind always refills its buffer (the C library
    // cannot tell where the buffer lies in the file), and the readers seek
    // past parameters and packets all the time: a small buffer keeps each
    // refill cheap.
    std::setvbuf(s, c->buffer, _IOFBF, stream_buffer_bytes);
    return s;
}
