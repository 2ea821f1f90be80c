// Background jobs: the work runs on another thread, its done on the window's
// thread from the message loop; an urgent job never waits behind busy
// workers; a cancelled job's done never runs and its work is asked to stop.
#include <atomic>
#include <latch>
#include <thread>

#include "platform/desktop.h"
#include "platform/host.h"
#include "user_fixture.h"

namespace user_test {
namespace {

using BackgroundJobs = UserTest;

TEST_F(BackgroundJobs, DoneRunsOnTheWindowsThreadFromTheMessageLoop) {
    make_window();
    ValidateRect(window, nullptr);
    const std::thread::id window_thread = std::this_thread::get_id();
    std::thread::id work_thread;
    std::vector<std::string> seen;
    platform::start_background_job(
        [&](std::stop_token) { work_thread = std::this_thread::get_id(); },
        [&] {
            EXPECT_EQ(std::this_thread::get_id(), window_thread);
            seen.push_back("done");
            PostMessage(window, WM_USER, 0, 0);
        });
    EXPECT_EQ(platform::background_jobs_pending(), 1u);
    handler = [&](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_USER) {
            seen.push_back("message");
            PostQuitMessage(0);
        }
        return false;
    };
    // The headless host waits for the job rather than end the run.
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
    EXPECT_NE(work_thread, window_thread);
    EXPECT_EQ(seen, (std::vector<std::string>{"done", "message"}));
    EXPECT_EQ(platform::background_jobs_pending(), 0u);
}

TEST_F(BackgroundJobs, AnUrgentJobDoesNotWaitBehindBusyWorkers) {
    constexpr int busy = 40;  // more than there are workers
    std::latch release(1);
    std::atomic<int> busy_done{0};
    for (int i = 0; i < busy; ++i)
        platform::start_background_job([&](std::stop_token) { release.wait(); },
                                       [&] { ++busy_done; });
    bool urgent_done = false;
    platform::start_background_job([](std::stop_token) {}, [&] { urgent_done = true; }, true);
    while (!urgent_done) {
        platform::wait_for_background_jobs(-1);
        WaitMessage();
    }
    EXPECT_EQ(busy_done, 0);
    release.count_down();
    platform::settle_background_jobs();
    WaitMessage();
    EXPECT_EQ(busy_done, busy);
    // The workers stopped by the settle start again for the next job.
    bool again = false;
    platform::start_background_job([](std::stop_token) {}, [&] { again = true; });
    while (!again) WaitMessage();
}

TEST_F(BackgroundJobs, ACancelledJobIsAskedToStopAndItsDoneNeverRuns) {
    std::latch started(1);
    std::atomic<bool> stopped{false};
    bool done = false;
    const auto running = platform::start_background_job(
        [&](std::stop_token stop) {
            started.count_down();
            while (!stop.stop_requested()) std::this_thread::yield();
            stopped = true;
        },
        [&] { done = true; });
    started.wait();
    platform::cancel_background_job(running);
    platform::settle_background_jobs();
    EXPECT_TRUE(stopped);
    WaitMessage();
    EXPECT_FALSE(done);
    EXPECT_EQ(platform::background_jobs_pending(), 0u);
}

}  // namespace
}  // namespace user_test
