// A new version of a 40-page document while it is shown: the cost of loading
// it with the fonts kept and drawing the page again, against a first open; the
// time from the end of the write to the new page drawn, through the program's
// own loop on the real clock (the settle time included); and dvipng drawing
// the same page of the same file, as a peer that must start from nothing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/commands.h"
#include "dvi/document.h"
#include "dvi/document_reload.h"
#include "dvi/render.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/live_reload.h"
#include "shell/painting.h"
#include "shell/window_procedure.h"
#include "shell/winmain.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

// Times four ways of getting page 20 drawn, three in this process and one by starting dvipng as a
// child. The first two call open_document, load_new_version and render_page directly on a headless
// host. The third enters foliovue_main on a host with the real clock and drives it from a queued
// action, which overwrites the shown file and pumps messages until the new page is painted. Viewer
// state is global, so the in-process benchmarks reset it at their start and detach their host at
// the end.
extern char** environ;

namespace {

const std::string data_dir = FOLIOVUE_TEST_DATA;
const std::string version_a = data_dir + "/reload/long40.dvi";  // 40 pages
const std::string version_b = data_dir + "/reload/long41.dvi";  // 41 pages
// Counted from 0 and below 40, so the page exists in both versions.
constexpr int16 page_shown = 19;                                // page 20

void start_viewer(platform::HeadlessHost& host) {
    test_support::start_fresh(host);
    test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
}

// Each iteration goes from no document to a drawn page and back, so the cost of close_document is
// part of the figure.
void BM_FirstOpenAndDrawPage20(benchmark::State& state) {
    platform::HeadlessHost host;
    start_viewer(host);
    test_support::Canvas canvas(800, 1100);
    for (auto _ : state) {
        if (open_document(version_a.c_str()) != 0 || render_page(page_shown) != 0)
            state.SkipWithError("cannot show the document");
        close_document();
    }
    platform::set_host(nullptr);
}
BENCHMARK(BM_FirstOpenAndDrawPage20)->Unit(benchmark::kMillisecond);

void BM_ReloadAndDrawPage20(benchmark::State& state) {
    platform::HeadlessHost host;
    start_viewer(host);
    test_support::Canvas canvas(800, 1100);
    if (open_document(version_a.c_str()) != 0) {
        state.SkipWithError("cannot open the document");
        return;
    }
    render_page(page_shown);
    bool b = false;
    for (auto _ : state) {
        // Flipped before use: the first iteration loads version_b over the open version_a, the
        // second loads version_a again, so a reload replaces the other version, not the same one.
        b = !b;
        std::string failure;
        if (load_new_version(b ? version_b.c_str() : version_a.c_str(), failure) != 0 ||
            render_page(page_shown) != 0)
            state.SkipWithError("cannot reload the document");
    }
    close_document();
    platform::set_host(nullptr);
}
BENCHMARK(BM_ReloadAndDrawPage20)->Unit(benchmark::kMillisecond);

// The headless host on the real clock: a timed wait sleeps, a bit at a time.
class RealTimeHost : public platform::HeadlessHost {
public:
    RealTimeHost() { platform::set_manual_clock(false); }
    void wait_for_input(int timeout_ms) override {
        // A positive timeout with no box on top sleeps 1 ms whatever its length (250 gives
        // min(250, 1) * 1000 = 1000 microseconds) and returns, so the caller can look at its
        // messages and the clock again soon. Other waits go to the base class.
        if (timeout_ms > 0 && platform::top_box() == nullptr) {
            usleep(static_cast<useconds_t>(std::min(timeout_ms, 1) * 1000));
            return;
        }
        HeadlessHost::wait_for_input(timeout_ms);
    }
};

int paints_done = 0;
// Passes each message on to FOLIOVUEWNDPROC and watches the pending state around the call. A
// WM_PAINT counts only if a paint was pending before it and none is afterwards, so one that had
// nothing to paint, or left the paint pending, does not end the wait in the benchmark below.
LRESULT counting_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool was_pending = platform::window_paint_pending(window);
    const LRESULT result = FOLIOVUEWNDPROC(window, message, wParam, lParam);
    if (message == WM_PAINT && was_pending && !platform::window_paint_pending(window))
        ++paints_done;
    return result;
}

void copy_file(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

void BM_EndOfWriteToNewPageDrawn(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("foliovue-bench-reload-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string story = (folder / "story.dvi").string();
    copy_file(version_a, story);
    // Set before the two writes, so that the font settings go into the scratch folder's profile.
    platform::set_profile_path((folder / "foliovue.ini").string());
    WriteProfileString("foliovue", "fontpath", (data_dir + "/fixtures/pk/").c_str());
    WriteProfileString("foliovue", "subfile", (data_dir + "/fixtures/fonts.sub").c_str());

    RealTimeHost host;
    reset_viewer_state();
    platform::reset_user_state();
    // Queued before foliovue_main is entered but meant to run inside it, since it needs the
    // program's main_window. The captured locals outlive that call.
    host.queue_action([&] {
        platform::find_window(main_window)->procedure = counting_procedure;
        goto_page = page_shown;
        current_page = page_shown;
        request_paint(main_window, true);
        // Draws the old version before the loop, so that this first paint is not taken for the
        // result of a reload.
        platform::pump_pending(main_window, accelerators);
        bool b = false;
        for (auto _ : state) {
            b = !b;
            // Read before the copy, so that any paint after the write began makes the count
            // differ.
            const int paints = paints_done;
            const int16 pages = b ? 41 : 40;
            copy_file(b ? version_b : version_a, story);  // the end of TeX's write
            const auto written = std::chrono::steady_clock::now();
            // Both conditions are needed: a paint alone may still show the old version, and a new
            // page_count alone may come before the drawing. The 41 and 40 pages are what tells the
            // versions apart.
            while (paints_done == paints || page_count != pages) {
                platform::pump_pending(main_window, accelerators);
                // Keeps the wait from spinning; the poll can add about 0.2 ms to the measured
                // time.
                usleep(200);
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - written;
            state.SetIterationTime(took.count());
        }
        platform::menu_command(main_window, command_exit);
    });
    foliovue_main(story.c_str());
    platform::set_host(nullptr);
    platform::reset_user_state();
    platform::set_profile_path("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EndOfWriteToNewPageDrawn)->UseManualTime()->Unit(benchmark::kMillisecond);

// dvipng, on scratch TeX folders, writing page 20 at 100 dpi.
void BM_PeerDvipngPage20(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("foliovue-bench-dvipng-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The scratch entries come ahead of the inherited ones, so a lookup that takes the first match
    // finds them even if the caller has set TEXMFVAR too.
    std::vector<std::string> environment = {"TEXMFVAR=" + (folder / "var").string(),
                                            "VARTEXFONTS=" + (folder / "fonts").string()};
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    // Filled only once environment has stopped growing, because growth could move the strings and
    // leave these pointers dangling. The list must end in a null pointer.
    std::vector<char*> env;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    const std::string output = (folder / "page.png").string();
    const char* argv[] = {
        "dvipng",          "-q",   "-D", "100", "-p", "20", "-l", "20", "-o", output.c_str(),
        version_a.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // True only if the child started, ended by itself and returned 0; death by a signal counts as
    // failure. Waiting here keeps runs from overlapping.
    const auto run_once = [&] {
        pid_t pid = -1;
        int status = 0;
        return posix_spawnp(&pid, "dvipng", &quiet, nullptr, const_cast<char**>(argv),
                            env.data()) == 0 &&
               waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    // An untimed run first, which shows whether dvipng works at all and leaves anything it caches
    // in the scratch folders for the timed runs.
    if (!run_once()) state.SkipWithError("dvipng is not installed or failed");
    for (auto _ : state) {
        if (!run_once()) state.SkipWithError("dvipng failed");
    }
    posix_spawn_file_actions_destroy(&quiet);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PeerDvipngPage20)->Unit(benchmark::kMillisecond);

}  // namespace
