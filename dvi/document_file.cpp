#include "dvi/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "core/state.h"
#include "platform/host.h"
#include "platform/user.h"

namespace {

constexpr std::size_t read_step_bytes = std::size_t{4} << 20;  // a stop is looked at between steps
// How long the window waits for a file before it answers while it is read.
constexpr std::chrono::milliseconds read_grace{100};
constexpr std::uint64_t bytes_per_mb = std::uint64_t{1} << 20;

// What the kernel says could be had without swapping (MemAvailable), else
// the free memory.
std::uint64_t memory_available() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        if (key == "MemAvailable:") return kilobytes * 1024;
        meminfo.ignore(64, '\n');
    }
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return most_document_bytes;
    return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
}

class descriptor {
public:
    explicit descriptor(int fd) : fd_(fd) {}
    ~descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The file whole, in steps; it may have grown or shrunk since it was measured.
bool read_steps(int fd, std::vector<unsigned char>& out, std::stop_token& stop) {
    std::size_t done = 0;
    for (;;) {
        if (stop.stop_requested()) return false;
        if (done == out.size()) {
            if (out.size() >= most_document_bytes) return false;
            out.resize(std::min<std::size_t>(out.size() + read_step_bytes, most_document_bytes));
        }
        const std::size_t step = std::min(read_step_bytes, out.size() - done);
        const ssize_t n = read(fd, out.data() + done, step);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return true;
}

}  // namespace

std::string size_refusal(const std::string& path, std::uint64_t size, std::uint64_t available) {
    const auto mb = [](std::uint64_t bytes) {
        return static_cast<unsigned long long>((bytes + bytes_per_mb - 1) / bytes_per_mb);
    };
    char text[256];
    if (size > most_document_bytes) {
        std::snprintf(text, sizeof text,
                      "is %llu MB; a DVI file of more than %llu MB is not opened.", mb(size),
                      mb(most_document_bytes));
    } else if (size > available) {
        std::snprintf(text, sizeof text,
                      "is %llu MB, more than the %llu MB of memory free; it is not opened.",
                      mb(size), static_cast<unsigned long long>(available / bytes_per_mb));
    } else {
        return "";
    }
    return "The file [" + path + "] " + text;
}

document_read read_document(const std::string& path, std::stop_token stop) {
    document_read result;
    // Non-blocking, so that a pipe or device is refused at once rather than waited on.
    const descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    result.refusal = size_refusal(path, size, memory_available());
    if (!result.refusal.empty()) return result;
    try {
        auto bytes = std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(size));
        if (read_steps(fd.get(), *bytes, stop)) result.bytes = std::move(bytes);
    } catch (const std::bad_alloc&) {
        result.refusal = size_refusal(path, size, 0);
    }
    return result;
}

platform::BackgroundJobId read_document_in_background(const std::string& path,
                                                      std::function<void(document_read)> done) {
    auto result = std::make_shared<document_read>();
    return platform::start_background_job(
        [path, result](std::stop_token stop) { *result = read_document(path, stop); },
        [result, done = std::move(done)] { done(std::move(*result)); }, true);
}

document_read read_document_answering(const std::string& path, bool* cancelled) {
    *cancelled = false;
    if (main_window == 0 || !IsWindow(main_window)) return read_document(path);
    // Handed over by the worker under the lock; the job's done has nothing
    // left to do, so that the wait needs no message taken.
    struct handover {
        std::mutex mutex;
        bool finished = false;
        document_read result;
    };
    auto read = std::make_shared<handover>();
    const auto take = [&read](document_read* out) {
        const std::lock_guard<std::mutex> lock(read->mutex);
        if (read->finished) *out = std::move(read->result);
        return read->finished;
    };
    const platform::BackgroundJobId job = platform::start_background_job(
        [path, read](std::stop_token stop) {
            document_read r = read_document(path, stop);
            const std::lock_guard<std::mutex> lock(read->mutex);
            read->result = std::move(r);
            read->finished = true;
        },
        [] {}, true);
    document_read result;
    // A file read within the grace is read as if on this thread: the input
    // waiting behind the open meets the load as it always did.
    const auto grace_end = std::chrono::steady_clock::now() + read_grace;
    for (;;) {
        if (take(&result)) return result;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            grace_end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        platform::wait_for_background_jobs(static_cast<int>(left.count()));
    }
    // Busy mode: commands are refused, File Close ends the wait.
    loading_fonts = 1;
    for (;;) {
        platform::pump_pending(main_window, accelerators);
        if (take(&result)) break;
        if (abort_loading) {
            platform::cancel_background_job(job);
            *cancelled = true;
            break;
        }
        WaitMessage();
    }
    loading_fonts = 0;
    return result;
}
