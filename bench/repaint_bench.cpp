// A warm repaint of a dense page through the window procedure, as the window
// repaints it (the paint request, the erase, the page's glyphs already
// decoded), side by side with one memset of the same 800 x 1100 client: the
// floor that no repaint can beat. The ratio of the two is what to watch.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/state.h"
#include "platform/headless/headless_host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/window_procedure.h"
#include "shell/winmain.h"
#include "support/fresh_start.h"

namespace {

constexpr int client_columns = 800;
constexpr int client_rows = 1100;

class BenchHost : public platform::HeadlessHost {
public:
    void initial_client_size(int& width, int& height) override {
        width = client_columns;
        height = client_rows;
    }
};

// The fixtures' fonts, through a profile of this run's own.
std::string write_profile() {
    const std::string path = "/tmp/foliovue-bench-" + std::to_string(getpid()) + ".ini";
    std::ofstream(path) << "[foliovue]\nfontpath=" FOLIOVUE_TEST_DATA "/fixtures/pk/\n"
                        << "subfile=" FOLIOVUE_TEST_DATA "/fixtures/fonts.sub\n";
    return path;
}

// Page 2 of basic (paragraphs, matrices, rules) at the default 100 dpi.
void BM_WarmRepaint(benchmark::State& state) {
    BenchHost host;
    test_support::start_fresh(host);
    const std::string profile = write_profile();
    platform::set_profile_path(profile);
    bool painted = false;
    host.queue_action([] { platform::menu_command(main_window, command_next); });
    host.queue_action([&] {
        if (document_open == 0 || current_page != 1) return;
        painted = true;
        for (auto _ : state) {
            request_paint(main_window, true);
            SendMessage(main_window, WM_PAINT, 0, 0);
        }
    });
    foliovue_main(FOLIOVUE_TEST_DATA "/fixtures/dvi/basic.dvi");
    std::remove(profile.c_str());
    std::remove((profile + ".lock").c_str());
    platform::set_host(nullptr);
    if (!painted) state.SkipWithError("the document did not open at page 2");
}
BENCHMARK(BM_WarmRepaint)->Unit(benchmark::kMicrosecond);

void BM_MemsetClient(benchmark::State& state) {
    std::vector<std::uint32_t> client(static_cast<std::size_t>(client_columns) * client_rows);
    for (auto _ : state) {
        std::memset(client.data(), 0xFF, client.size() * sizeof client[0]);
        benchmark::DoNotOptimize(client.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetClient)->Unit(benchmark::kMicrosecond);

}  // namespace
