// Stream sockets in the file system (AF_UNIX), non-blocking, with the few
// waits the instance channel needs. Nothing here throws or raises SIGPIPE.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Owns one descriptor; closed when it goes.
class UnixSocket {
public:
    UnixSocket() = default;
    explicit UnixSocket(int descriptor) : descriptor_(descriptor) {}
    UnixSocket(UnixSocket&& other) noexcept;
    UnixSocket& operator=(UnixSocket&& other) noexcept;
    UnixSocket(const UnixSocket&) = delete;
    UnixSocket& operator=(const UnixSocket&) = delete;
    ~UnixSocket();

    bool valid() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

    // Connects to `path` within `timeout_ms`; an invalid socket when nobody listens there.
    static UnixSocket connect_to(const std::string& path, int timeout_ms);
    // Listens at `path`, readable and writable by the owner only. A file left
    // there (by a run that ended without removing it) is replaced.
    static UnixSocket listen_at(const std::string& path);
    // The next connection waiting on a listening socket, or an invalid one.
    UnixSocket accept_next() const;

    // Sends all of `bytes` within `timeout_ms`.
    bool send_all(const char* bytes, std::size_t size, int timeout_ms) const;
    // Waits up to `timeout_ms` for one byte.
    bool receive_byte(char& byte, int timeout_ms) const;
    // What has arrived (one read's worth at most), appended to `into`; false
    // once the peer has closed its end or the connection broke.
    bool receive_available(std::string& into) const;

private:
    int descriptor_ = -1;
};

}  // namespace platform
