// LaTeX's sample article in Latin Modern (tests/data/outline/sample2e-lm.tex,
// fonts the TeX installation has only as Type 1 outlines) opened beside
// dvipng drawing the same first page with its FreeType, as ratios:
//   - first open, font cache empty (a new TEXMFVAR and VARTEXFONTS for every
//     run): both as processes, each writing page 1 as a PNG file, at Size
//     100dpi (100.4 dpi, our 800 x 1100 client, dvipng's whole page) and at
//     Size 300dpi (a client of the whole page, 2550 x 3300);
//   - warm open: the document opened again and page 1 drawn in this process,
//     as the viewer does on a reload (kpathsea and the outline fonts ready
//     from an open before), against dvipng as a process (it has no other).
// The counters give the cores this process may use and the load average.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/state.h"
#include "dvi/document.h"
#include "dvi/render.h"
#include "fonts/tex_fonts.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "scratch_tex.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace {

namespace fs = std::filesystem;

using bench_support::scratch_cache;
using bench_support::seconds_of;

const fs::path sources = FOLIOVUE_TEST_DATA "/outline";
constexpr int16 size_100dpi = 10, size_300dpi = 17;

struct size_run {
    const char* size;    // the Size menu's item
    const char* dpi;     // the same density for dvipng
    const char* client;  // what our renderer writes
};

size_run run_of(int16 size) {
    if (size == size_300dpi) return {"300dpi", "300", "2550x3300"};
    return {"100dpi", "100.4", "800x1100"};
}

// The sample compiled once for the run; empty when latex failed.
const std::string& sample_dvi() {
    static scratch_cache dir("outline-sample");
    static const std::string dvi = [] {
        const std::string line = "cd '" + dir.root.string() + "' && " + dir.env() + "TEXINPUTS='" +
                                 sources.string() + ":' latex -interaction=batchmode '" +
                                 (sources / "sample2e-lm.tex").string() + "'";
        const fs::path made = dir.root / "sample2e-lm.dvi";
        return seconds_of(line) >= 0 && fs::exists(made) ? made.string() : std::string();
    }();
    return dvi;
}

bool have_peers() {
    return std::system("command -v dvipng latex >/dev/null 2>&1") == 0 && !sample_dvi().empty();
}

std::string ours(const scratch_cache& c, const size_run& r) {
    return c.env() + "'" FOLIOVUE_RENDER "' --ini '" + (c.root / "empty.ini").string() +
           "' --size " + r.size + " --client=" + r.client + " -o '" + (c.root / "ours.png").string() +
           "' '" + sample_dvi() + "'";
}

std::string dvipng(const scratch_cache& c, const size_run& r) {
    return "cd '" + (c.root / "tmp").string() + "' && " + c.env() + "dvipng -q -D " + r.dpi +
           " -p =1 -l =1 -o '" + (c.root / "dvipng.png").string() + "' '" + sample_dvi() + "'";
}

void note_machine(benchmark::State& state) {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) state.counters["cores"] = CPU_COUNT(&set);
    double load = 0;
    if (std::ifstream("/proc/loadavg") >> load) state.counters["load_1min"] = load;
}

void BM_OutlineFirstOpenAgainstDvipng(benchmark::State& state) {
    if (!have_peers()) return state.SkipWithError("no latex, dvipng or TeX installation");
    const size_run r = run_of(static_cast<int16>(state.range(0)));
    scratch_cache ours_cache("outline-first-ours");
    scratch_cache peer_cache("outline-first-dvipng");
    double ours_total = 0, peer_total = 0;
    for (auto _ : state) {
        ours_cache.empty();
        peer_cache.empty();
        const double a = seconds_of(ours(ours_cache, r));
        const double b = seconds_of(dvipng(peer_cache, r));
        if (a < 0 || b < 0) return state.SkipWithError("a run failed");
        state.SetIterationTime(a);
        ours_total += a;
        peer_total += b;
    }
    state.counters["dvipng_s"] = peer_total / static_cast<double>(state.iterations());
    state.counters["ours_over_dvipng"] = ours_total / peer_total;
    note_machine(state);
}
BENCHMARK(BM_OutlineFirstOpenAgainstDvipng)
    ->Arg(size_100dpi)
    ->Arg(size_300dpi)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// Opens the sample at Size 100dpi and draws page 1 into a client of 800 x 1100.
bool open_and_draw(platform::HeadlessHost& host) {
    test_support::start_fresh(host);
    font_path[0] = subst_file_name[0] = '\0';
    resolution_index = size_100dpi;
    font_resolution = resolution_table[resolution_index];
    test_support::Canvas canvas(800, 1100);
    test_support::frame_page_at_one_inch_margins();
    std::snprintf(dvi_path, sizeof dvi_path, "%s", sample_dvi().c_str());
    const bool drawn = open_document(dvi_path) == 0 && render_page(0) == 0;
    close_document();
    return drawn;
}

void BM_OutlineWarmOpenAgainstDvipng(benchmark::State& state) {
    if (!have_peers()) return state.SkipWithError("no latex, dvipng or TeX installation");
    static scratch_cache c("outline-warm");
    setenv("TEXMFVAR", (c.root / "var").c_str(), 1);
    setenv("VARTEXFONTS", (c.root / "fonts").c_str(), 1);
    start_tex_fonts("/proc/self/exe");  // once a process: another benchmark may have started it
    platform::HeadlessHost host;
    if (!open_and_draw(host)) return state.SkipWithError("the open failed");
    const size_run r = run_of(size_100dpi);
    double ours_total = 0, peer_total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool drawn = open_and_draw(host);
        const std::chrono::duration<double> a = std::chrono::steady_clock::now() - start;
        const double b = seconds_of(dvipng(c, r));
        if (!drawn || b < 0) return state.SkipWithError("an open failed");
        state.SetIterationTime(a.count());
        ours_total += a.count();
        peer_total += b;
        host.clear_log();
    }
    platform::set_host(nullptr);
    state.counters["dvipng_s"] = peer_total / static_cast<double>(state.iterations());
    state.counters["ours_over_dvipng"] = ours_total / peer_total;
    note_machine(state);
}
BENCHMARK(BM_OutlineWarmOpenAgainstDvipng)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
