// Opening a LaTeX document with fonts from the TeX installation, side by side
// with dvipng on the same page at the same resolution, as ratios:
//   - first open, every font still to be made (empty TEXMFVAR and VARTEXFONTS
//     for each run): our renderer against dvipng with its own PK making;
//   - second open, fonts in the cache: our renderer against dvipng's default
//     drawing from Type 1 outlines, and against an open from our own tree;
//   - one font looked up through kpathsea in a filled cache.
// A first open runs both programs as processes, each writing its PNG file. A
// second open is timed until our page is drawn into the window's surface, in
// this process (kpathsea set up once), against dvipng run as a process.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

const std::string document = FOLIOVUE_TEST_DATA "/texfonts/amsmath.dvi";

using bench_support::scratch_cache;
using bench_support::seconds_of;

std::string ours(const scratch_cache& c, const std::string& ini) {
    return c.env() + "'" FOLIOVUE_RENDER "' --ini '" + ini + "' -o '" +
           (c.root / "ours.png").string() + "' '" + document + "'";
}

std::string dvipng(const scratch_cache& c, bool from_pk) {
    return "cd '" + (c.root / "tmp").string() + "' && " + c.env() + "dvipng " +
           (from_pk ? "--freetype0 " : "") + "-D 100 -p =1 -l =1 -o '" +
           (c.root / "dvipng.png").string() + "' '" + document + "'";
}

bool have_peers() {
    return std::system("command -v dvipng mktexpk >/dev/null 2>&1") == 0 && fs::exists(document);
}

void BM_FirstOpenAgainstDvipng(benchmark::State& state) {
    if (!have_peers()) return state.SkipWithError("no dvipng or TeX installation");
    scratch_cache ours_cache("first-ours");
    scratch_cache peer_cache("first-dvipng");
    double ours_total = 0;
    double peer_total = 0;
    for (auto _ : state) {
        ours_cache.empty();
        peer_cache.empty();
        const double a = seconds_of(ours(ours_cache, (ours_cache.root / "empty.ini").string()));
        const double b = seconds_of(dvipng(peer_cache, true));
        if (a < 0 || b < 0) return state.SkipWithError("a run failed");
        state.SetIterationTime(a);
        ours_total += a;
        peer_total += b;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["dvipng_s"] = peer_total / n;
    state.counters["ours_over_dvipng"] = ours_total / peer_total;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) state.counters["cores"] = CPU_COUNT(&set);
}
BENCHMARK(BM_FirstOpenAgainstDvipng)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Our tree of the fonts the cache holds: <dir>/<resolution>/<name>.pk.
void copy_cache_into_tree(const scratch_cache& c, const fs::path& tree) {
    for (const auto& entry : fs::recursive_directory_iterator(c.root / "var")) {
        const std::string name = entry.path().filename().string();
        const auto dot = name.rfind('.');
        if (!entry.is_regular_file() || dot == std::string::npos || !name.ends_with("pk")) continue;
        const std::string dpi = name.substr(dot + 1, name.size() - dot - 3);
        fs::create_directories(tree / dpi);
        fs::copy_file(entry.path(), tree / dpi / (name.substr(0, dot) + ".pk"),
                      fs::copy_options::overwrite_existing);
    }
}

// The cache filled once with every font of the document, for the rest of the
// run: kpathsea is set up once per process, with this cache.
scratch_cache& filled_cache() {
    static scratch_cache c("filled");
    static const bool ready = [] {
        // Page 2 after page 1: the fonts of both pages are made.
        seconds_of(ours(c, (c.root / "empty.ini").string()) + " --page 2");
        copy_cache_into_tree(c, c.root / "tree");
        setenv("TEXMFVAR", (c.root / "var").c_str(), 1);
        setenv("VARTEXFONTS", (c.root / "fonts").c_str(), 1);
        start_tex_fonts("/proc/self/exe");
        return true;
    }();
    (void)ready;
    return c;
}

// Opens the document and draws page 1 into a client of the page's size.
bool open_and_draw(platform::HeadlessHost& host, const std::string& font_tree, bool tex) {
    test_support::start_fresh(host);
    std::snprintf(font_path, sizeof font_path, "%s", font_tree.c_str());
    subst_file_name[0] = '\0';
    tex_fonts_wanted = tex;
    test_support::Canvas canvas(800, 1100);
    test_support::frame_page_at_one_inch_margins();
    const bool drawn = open_document(document.c_str()) == 0 && render_page(0) == 0;
    close_document();
    return drawn;
}

void BM_SecondOpenAgainstPeers(benchmark::State& state) {
    if (!have_peers()) return state.SkipWithError("no dvipng or TeX installation");
    scratch_cache& c = filled_cache();
    const std::string tree = (c.root / "tree").string() + "/";
    platform::HeadlessHost host;
    double ours_total = 0, tree_total = 0, peer_total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const bool from_tex = open_and_draw(host, "", true);
        const std::chrono::duration<double> a = std::chrono::steady_clock::now() - start;
        start = std::chrono::steady_clock::now();
        const bool from_tree = open_and_draw(host, tree, false);
        const std::chrono::duration<double> t = std::chrono::steady_clock::now() - start;
        const double b = seconds_of(dvipng(c, false));
        if (!from_tex || !from_tree || b < 0) return state.SkipWithError("an open failed");
        state.SetIterationTime(a.count());
        ours_total += a.count();
        tree_total += t.count();
        peer_total += b;
        host.clear_log();
    }
    platform::set_host(nullptr);
    const double n = static_cast<double>(state.iterations());
    state.counters["own_tree_s"] = tree_total / n;
    state.counters["dvipng_type1_s"] = peer_total / n;
    state.counters["ours_over_own_tree"] = ours_total / tree_total;
    state.counters["ours_over_dvipng"] = ours_total / peer_total;
}
BENCHMARK(BM_SecondOpenAgainstPeers)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_FindFontInFilledCache(benchmark::State& state) {
    if (!have_peers()) return state.SkipWithError("no TeX installation");
    filled_cache();
    tex_pk_file found;
    for (auto _ : state) {
        forget_tex_answers();  // kpathsea is asked each time
        if (!find_tex_pk("cmr10", 100.4, &found)) return state.SkipWithError("cmr10 not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindFontInFilledCache)->Unit(benchmark::kMicrosecond);

}  // namespace
