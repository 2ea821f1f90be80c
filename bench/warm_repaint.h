// A warm repaint of one page through the window procedure, as the window
// repaints it (the paint request, the erase, the page's glyphs already
// decoded), in a fresh viewer with an 800 x 1100 client and the fixtures'
// fonts: the loop the repaint benchmarks share.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "scratch_tex.h"
#include "core/commands.h"
#include "core/state.h"
#include "platform/headless/headless_host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/painting.h"
#include "shell/winmain.h"
#include "support/fresh_start.h"

namespace bench_support {

constexpr int client_columns = 800;
constexpr int client_rows = 1100;

// Page `page` (0 the first) of `dvi`, repainted once per iteration.
inline void warm_repaint(benchmark::State& state, const std::string& dvi, int page) {
    platform::HeadlessHost host;
    host.set_initial_client_size(client_columns, client_rows);
    test_support::start_fresh(host);
    // The profile (and the lock file beside it) go with the scratch folder.
    const scratch_cache scratch("repaint");
    const std::string profile = (scratch.root / "fixtures.ini").string();
    std::ofstream(profile) << "[foliovue]\nfontpath=" FOLIOVUE_TEST_DATA "/fixtures/pk/\n"
                           << "subfile=" FOLIOVUE_TEST_DATA "/fixtures/fonts.sub\n";
    platform::set_profile_path(profile);
    for (int i = 0; i < page; ++i)
        host.queue_action([] { platform::menu_command(main_window, command_next); });
    bool painted = false;
    host.queue_action([&] {
        if (document_open == 0 || current_page != page) return;
        painted = true;
        for (auto _ : state) {
            request_paint(main_window, true);
            SendMessage(main_window, WM_PAINT, 0, 0);
        }
    });
    foliovue_main(dvi.c_str());
    platform::set_host(nullptr);
    if (!painted) state.SkipWithError("the document did not open at its page");
}

}  // namespace bench_support
