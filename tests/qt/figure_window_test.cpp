// Ten figures that never end, on one page in the real window: the page is
// shown and the window answers (a Size chosen, drawn) while Ghostscript runs
// them off the window's thread; each runs once, until its time limit, and is
// then a frame at every Size without running again.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "core/state.h"
#include "dvi/ghostscript.h"
#include "platform/host.h"
#include "viewer_session.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

constexpr int figure_count = 10;
constexpr int time_limit_ms = 1500;

int lines_of(const fs::path& file) {
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    return count;
}

bool client_has_ink() {
    const platform::Surface& client = platform::find_window(main_window)->client;
    for (std::uint32_t p : client.rgb())
        if ((p & 0xFFFFFF) != 0xFFFFFF) return true;
    return false;
}

class FigureWindow : public QtViewerTest {
protected:
    void SetUp() override {
        QtViewerTest::SetUp();
        if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Ghostscript";
        saved_path_ = std::getenv("PATH");
        saved_limit_ = figure_time_limit_ms;
        runs_ = folder_ / "runs.txt";
    }
    void TearDown() override {
        ::setenv("PATH", saved_path_.c_str(), 1);
        figure_time_limit_ms = saved_limit_;
        QtViewerTest::TearDown();
    }

    // A gs first in PATH that notes each run and hands it to the real one.
    void count_ghostscript_runs() {
        const fs::path bin = folder_ / "bin";
        fs::create_directories(bin);
        const fs::path gs = bin / "gs";
        std::ofstream(gs) << "#!/bin/sh\necho run >> '" << runs_.string()
                          << "'\nPATH='" << saved_path_ << "' exec gs \"$@\"\n";
        ::chmod(gs.c_str(), 0755);
        ::setenv("PATH", (bin.string() + ":" + saved_path_).c_str(), 1);
    }

    fs::path runs_;
    std::string saved_path_;
    int saved_limit_ = 0;
};

TEST_F(FigureWindow, TenLoopingFiguresLeaveTheWindowAnsweringAndRunOnce) {
    const fs::path data(FOLIOVUE_TEST_DATA);
    fs::copy_file(data / "figures" / "loops.dvi", folder_ / "loops.dvi");
    for (int i = 0; i < figure_count; ++i)
        fs::copy_file(data / "figures" / "loop.eps", folder_ / ("loop" + std::to_string(i) + ".eps"));
    write_profile(data / "fixtures" / "pk", data / "fixtures" / "fonts.sub");
    figure_time_limit_ms = time_limit_ms;
    count_ghostscript_runs();

    clock_type::time_point shown;
    then([&] {
        ASSERT_EQ(document_open, 1);
        shown = clock_type::now();
        // The page is up while its figures are still being made.
        EXPECT_GT(platform::background_jobs_pending(), 0u);
        choose("Size", "145dpi");
    });
    then([&] {
        // The Size was taken and its page drawn before the first figure's time ran out.
        EXPECT_LT(clock_type::now() - shown, std::chrono::milliseconds(time_limit_ms));
        EXPECT_GT(platform::background_jobs_pending(), 0u);
    });
    const std::function<void()> after_figures = [&] {
        // Remembered as failed: drawn as frames at once, never run again.
        EXPECT_EQ(platform::background_jobs_pending(), 0u);
        EXPECT_EQ(lines_of(runs_), figure_count);
        EXPECT_TRUE(client_has_ink());
        choose("File", "Exit");
    };
    std::function<void()> wait_for_figures = [&] {
        if (platform::background_jobs_pending() > 0 &&
            clock_type::now() - shown < std::chrono::seconds(30)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            then(wait_for_figures);
            return;
        }
        EXPECT_EQ(lines_of(runs_), figure_count);
        EXPECT_TRUE(client_has_ink());  // the frames of the figures that failed
        choose("Size", "100dpi");
        then(after_figures);
    };
    then(wait_for_figures);
    run((folder_ / "loops.dvi").string());
}

}  // namespace
