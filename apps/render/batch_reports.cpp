// A worker sends one fixed-size record per page through its pipe; a record is
// smaller than PIPE_BUF, so it arrives whole. The first process keeps what
// each place of the list came to and says the places in order as they are
// known, stopping at the first failure as one process would.
#include "apps/render/batch_reports.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

namespace render {

namespace {

using Record = std::uint64_t;  // the place shifted left once, the low bit set for a failure

Record encode(std::size_t place, bool written) {
    return static_cast<Record>(place) << 1 | (written ? 0 : 1);
}

}  // namespace

void PageReports::begin(const std::vector<int>& pages, const batch::OutputPattern& pattern,
                        bool counter) {
    pages_ = &pages;
    pattern_ = pattern;
    counter_ = counter;
    states_.assign(pages.size(), State::unknown);
}

void PageReports::add_worker(int read_end) {
    workers_.push_back(read_end);
}

void PageReports::become_worker(int write_end) {
    for (const int fd : workers_) close(fd);
    workers_.clear();
    to_parent_ = write_end;
}

void PageReports::say(std::size_t place, bool written) {
    if (to_parent_ < 0) {
        record(place, written);
        return;
    }
    const Record report = encode(place, written);
    ssize_t sent = 0;
    do {
        sent = write(to_parent_, &report, sizeof report);
    } while (sent < 0 && errno == EINTR);
}

void PageReports::collect(bool wait) {
    while (!workers_.empty() && read_ready(wait ? -1 : 0)) {
    }
}

void PageReports::record(std::size_t place, bool written) {
    if (place >= states_.size()) return;
    states_[place] = written ? State::written : State::failed;
    say_ready();
}

void PageReports::say_ready() {
    for (; !stopped_ && said_ < states_.size() && states_[said_] != State::unknown; ++said_) {
        const int page = (*pages_)[said_];
        if (states_[said_] == State::failed) {
            if (counter_ && said_ > 0) std::fputc('\n', stderr);
            std::fprintf(stderr, "foliovue-render: cannot write %s\n",
                         batch::output_name(pattern_, page).c_str());
            stopped_ = true;
            return;
        }
        if (counter_) std::fprintf(stderr, "[%d]%c", page, said_ + 1 < states_.size() ? ' ' : '\n');
    }
}

// One record from each pipe that has one; a pipe at its end is closed.
// Returns whether any pipe was ready.
bool PageReports::read_ready(int timeout_ms) {
    std::vector<pollfd> polled;
    for (const int fd : workers_) polled.push_back({fd, POLLIN, 0});
    const int ready = poll(polled.data(), polled.size(), timeout_ms);
    if (ready < 0) return errno == EINTR;
    if (ready == 0) return false;
    for (const pollfd& p : polled) {
        if (p.revents == 0) continue;
        Record report = 0;
        const ssize_t got = read(p.fd, &report, sizeof report);
        if (got < 0 && errno == EINTR) continue;
        if (got == static_cast<ssize_t>(sizeof report)) {
            record(static_cast<std::size_t>(report >> 1), (report & 1) == 0);
            continue;
        }
        close(p.fd);
        workers_.erase(std::find(workers_.begin(), workers_.end(), p.fd));
    }
    return true;
}

}  // namespace render
