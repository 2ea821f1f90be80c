// Work off the window's thread: a few worker threads take the jobs in turn
// (an urgent one first, on a thread of its own when every worker is busy),
// and each job's `done` runs on the window's thread, taken from the message
// loop as a message is. An eventfd, readable while finished jobs wait, wakes
// the host that sleeps in wait_for_input.
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/desktop.h"
#include "platform/host.h"
#include "platform/user.h"
#include "platform/user/internal.h"

namespace platform {

namespace {

constexpr int most_workers = 16;
constexpr int busy_wait_ms = 100;

int worker_limit() {
    cpu_set_t set;
    int cores = 1;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) cores = CPU_COUNT(&set);
    return std::clamp(cores, 2, most_workers);
}

struct Job {
    BackgroundJobId id = 0;
    BackgroundWork work;
    std::function<void()> done;
    std::stop_source stop;
};

class Workers {
public:
    ~Workers() { stop_all(); }

    BackgroundJobId start(BackgroundWork work, std::function<void()> done, bool urgent) {
        std::lock_guard<std::mutex> lock(mutex_);
        open_descriptor();
        Job job{++last_id_, std::move(work), std::move(done), {}};
        const BackgroundJobId id = job.id;
        if (urgent)
            waiting_.push_front(std::move(job));
        else
            waiting_.push_back(std::move(job));
        const bool room = static_cast<int>(threads_.size()) < worker_limit();
        if (idle_ == 0 && (room || urgent)) threads_.emplace_back([this] { serve(); });
        work_ready_.notify_one();
        return id;
    }

    // A waiting job is dropped; a running one is asked to stop, and its
    // `done` never runs.
    void cancel(BackgroundJobId id) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                          [id](const Job& j) { return j.id == id; });
        if (waiting != waiting_.end()) {
            waiting_.erase(waiting);
            return;
        }
        const auto running = running_.find(id);
        if (running != running_.end()) {
            running->second.request_stop();
            cancelled_.push_back(id);
            return;
        }
        std::erase_if(finished_, [id](const Finished& f) { return f.id == id; });
    }

    void cancel_all() {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.clear();
        for (auto& [id, stop] : running_) {
            stop.request_stop();
            cancelled_.push_back(id);
        }
        finished_.clear();
    }

    std::size_t pending() {
        std::lock_guard<std::mutex> lock(mutex_);
        return waiting_.size() + running_.size() + finished_.size();
    }

    // The dones of the jobs finished so far, run here (the window's thread).
    bool deliver() {
        std::deque<Finished> ready;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (descriptor_ >= 0) {
                std::uint64_t count = 0;
                while (read(descriptor_, &count, sizeof count) > 0) {
                }
            }
            ready.swap(finished_);
        }
        for (Finished& f : ready)
            if (f.done) f.done();
        return !ready.empty();
    }

    void wait(int timeout_ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto something = [this] {
            return !finished_.empty() || (waiting_.empty() && running_.empty());
        };
        if (timeout_ms < 0)
            changed_.wait(lock, something);
        else
            changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), something);
    }

    void settle() {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return waiting_.empty() && running_.empty(); });
            stopping_ = true;
            work_ready_.notify_all();
        }
        join();
    }

    int descriptor() {
        std::lock_guard<std::mutex> lock(mutex_);
        return descriptor_;
    }

private:
    struct Finished {
        BackgroundJobId id = 0;
        std::function<void()> done;
    };

    void open_descriptor() {
        if (descriptor_ < 0) descriptor_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }

    void serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stopping_) {
            if (waiting_.empty()) {
                ++idle_;
                work_ready_.wait(lock);
                --idle_;
                continue;
            }
            Job job = std::move(waiting_.front());
            waiting_.pop_front();
            running_.emplace(job.id, job.stop);
            lock.unlock();
            job.work(job.stop.get_token());
            // What the work held goes here, not on the window's thread.
            job.work = nullptr;
            lock.lock();
            running_.erase(job.id);
            const auto cancelled = std::find(cancelled_.begin(), cancelled_.end(), job.id);
            if (cancelled != cancelled_.end()) {
                cancelled_.erase(cancelled);
            } else {
                finished_.push_back({job.id, std::move(job.done)});
                const std::uint64_t one = 1;
                if (descriptor_ >= 0 && write(descriptor_, &one, sizeof one) < 0) {
                    // The counter is full only with 2^64 - 1 posts unread.
                }
            }
            changed_.notify_all();
        }
    }

    void join() {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            threads.swap(threads_);
        }
        for (std::thread& t : threads) t.join();
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
    }

    // At the program's end: nothing more starts, what runs is asked to stop.
    void stop_all() {
        cancel_all();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            work_ready_.notify_all();
        }
        join();
        if (descriptor_ >= 0) close(descriptor_);
        descriptor_ = -1;
    }

    std::mutex mutex_;
    std::condition_variable work_ready_;  // a job was queued, or stop
    std::condition_variable changed_;     // a job came to its end
    std::deque<Job> waiting_;
    std::map<BackgroundJobId, std::stop_source> running_;
    std::vector<BackgroundJobId> cancelled_;  // running, their done not wanted
    std::deque<Finished> finished_;
    std::vector<std::thread> threads_;
    int idle_ = 0;
    bool stopping_ = false;
    BackgroundJobId last_id_ = 0;
    int descriptor_ = -1;
};

Workers& workers() {
    static Workers w;
    return w;
}

}  // namespace

BackgroundJobId start_background_job(BackgroundWork work, std::function<void()> done, bool urgent) {
    return workers().start(std::move(work), std::move(done), urgent);
}

void cancel_background_job(BackgroundJobId id) {
    workers().cancel(id);
}

int background_job_descriptor() {
    return workers().descriptor();
}

std::size_t background_jobs_pending() {
    return workers().pending();
}

void wait_for_background_jobs(int timeout_ms) {
    workers().wait(timeout_ms);
}

void settle_background_jobs() {
    workers().settle();
}

namespace user {

bool deliver_background_results() {
    return workers().deliver();
}

void cancel_background_jobs() {
    workers().cancel_all();
}

}  // namespace user

}  // namespace platform

void WaitMessage() {
    using namespace platform;
    using namespace platform::user;
    if (deliver_background_results()) return;
    MSG msg;
    if (next_message(&msg, false, false)) return;
    // A program that waits for its own background work is not idle: the
    // wait is bounded then, as a host tells an idle program by a wait
    // without one (the eventfd ends it sooner).
    int timeout = time_to_next_timer();
    if (background_jobs_pending() > 0 && (timeout < 0 || timeout > busy_wait_ms))
        timeout = busy_wait_ms;
    host()->wait_for_input(timeout);
}
