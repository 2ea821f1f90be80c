/*
 * Wraps non-blocking Unix stream sockets in an owning type that reports failure as an invalid
 * socket or false. One side calls listen_at and takes connections from accept_next, the other
 * starts with connect_to, and both then send and receive on the connected sockets. A call with a
 * timeout fixes one deadline at its start, tries the system call first and waits only on EAGAIN,
 * so that its retries share one time limit.
 */
#include "platform/socket/unix_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace platform {

namespace {

constexpr int listen_backlog = 16;
constexpr mode_t owner_read_write = 0600;
constexpr std::size_t receive_chunk = 4096;
// While the listener's queue is full, the next try waits this long.
constexpr auto connect_retry = std::chrono::milliseconds(5);

using Clock = std::chrono::steady_clock;

// The address of `path`, or false when it does not fit (with its terminating zero).
bool address_of(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // On Linux a leading zero byte means an abstract name instead of a file, so an empty path is
    // refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int new_socket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Never negative, because poll takes a negative timeout as no limit at all.
int remaining_ms(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits until `events` hold on `descriptor` or the deadline passes.
bool wait_for(int descriptor, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd watched{descriptor, events, 0};
        const int ready = ::poll(&watched, 1, remaining_ms(deadline));
        // A hang-up or socket error also ends the wait with true; the caller's next send or recv
        // then reports it.
        if (ready > 0) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

}  // namespace

// The source is left at -1, so only one object ever closes the descriptor.
UnixSocket::UnixSocket(UnixSocket&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

UnixSocket& UnixSocket::operator=(UnixSocket&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

UnixSocket::~UnixSocket() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

UnixSocket UnixSocket::connect_to(const std::string& path, int timeout_ms) {
    sockaddr_un address;
    if (!address_of(path, address)) return {};
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    UnixSocket socket(new_socket());
    if (!socket.valid()) return {};
    for (;;) {
        if (::connect(socket.descriptor_, reinterpret_cast<const sockaddr*>(&address),
                      sizeof address) == 0)
            return socket;
        if (errno == EINTR) continue;
        // A full queue: the listener is there but busy.
        if (errno != EAGAIN || remaining_ms(deadline) == 0) return {};
        // A full queue leaves no pending connection to poll for, so the loop sleeps and tries
        // anew.
        std::this_thread::sleep_for(connect_retry);
    }
}

UnixSocket UnixSocket::listen_at(const std::string& path) {
    sockaddr_un address;
    if (!address_of(path, address)) return {};
    UnixSocket socket(new_socket());
    if (!socket.valid()) return {};
    struct stat left_over {};
    // lstat does not follow links, so only a socket itself is removed; an ordinary file or a link
    // stays, and bind then fails.
    if (::lstat(path.c_str(), &left_over) == 0 && S_ISSOCK(left_over.st_mode))
        ::unlink(path.c_str());
    if (::bind(socket.descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
        0)
        return {};
    // The mode is set before listen, so nobody can connect while the file still has the
    // permissions bind gave it.
    if (::chmod(path.c_str(), owner_read_write) != 0 ||
        ::listen(socket.descriptor_, listen_backlog) != 0) {
        ::unlink(path.c_str());
        return {};
    }
    return socket;
}

UnixSocket UnixSocket::accept_next() const {
    for (;;) {
        // On Linux an accepted socket does not inherit these flags from the listener, so both are
        // asked for again.
        const int connection =
            ::accept4(descriptor_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection >= 0 || errno != EINTR) return UnixSocket(connection);
    }
}

// On false, part of the bytes may already have gone out, so the peer can be left with a cut
// message.
bool UnixSocket::send_all(const char* bytes, std::size_t size, int timeout_ms) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (size > 0) {
        const ssize_t sent = ::send(descriptor_, bytes, size, MSG_NOSIGNAL);
        if (sent > 0) {
            bytes += sent;
            size -= static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && errno == EAGAIN) {
            if (!wait_for(descriptor_, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool UnixSocket::receive_byte(char& byte, int timeout_ms) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const ssize_t got = ::recv(descriptor_, &byte, 1, 0);
        if (got == 1) return true;
        if (got == 0) return false;
        if (errno == EINTR) continue;
        if (errno != EAGAIN || !wait_for(descriptor_, POLLIN, deadline)) return false;
    }
}

bool UnixSocket::receive_available(std::string& into) const {
    char chunk[receive_chunk];
    for (;;) {
        const ssize_t got = ::recv(descriptor_, chunk, sizeof chunk, 0);
        if (got > 0) into.append(chunk, static_cast<std::size_t>(got));
        if (got < 0 && errno == EINTR) continue;
        // EAGAIN counts as true: the connection is open but quiet. A close that follows the last
        // bytes shows only on the next call, as this one returns true for the bytes it read.
        return got > 0 || (got < 0 && errno == EAGAIN);
    }
}

}  // namespace platform
