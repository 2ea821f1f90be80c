// Opening a LaTeX document with fonts from the TeX installation, side by side
// with dvipng on the same page at the same resolution, as ratios:
//   - first open, every font still to be made (empty TEXMFVAR and VARTEXFONTS
//     for each run): our renderer against dvipng with its own PK making;
//   - second open, fonts in the cache: our renderer against dvipng's default
//     drawing from Type 1 outlines, and against an open from our own tree;
//   - one font looked up through kpathsea in a filled cache.
// Both programs run as processes, start-up included, until the page is drawn:
// dvipng's PNG file is its drawing; ours is drawn into the window's surface
// (writing that as a PNG through Qt is not part of it).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fonts/tex_fonts.h"

namespace {

namespace fs = std::filesystem;

const std::string document = FOLIOVUE_TEST_DATA "/texfonts/amsmath.dvi";

struct scratch_cache {
    fs::path root;
    explicit scratch_cache(const std::string& tag) {
        root = fs::temp_directory_path() / ("foliovue-bench-" + std::to_string(getpid()) + "-" + tag);
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
        std::ofstream(root / "empty.ini") << "[foliovue]\n";
    }
    ~scratch_cache() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void empty() {
        fs::remove_all(root / "var");
        fs::remove_all(root / "fonts");
    }
    std::string env() const {
        return "TEXMFVAR='" + (root / "var").string() + "' VARTEXFONTS='" +
               (root / "fonts").string() + "' TMPDIR='" + (root / "tmp").string() + "' ";
    }
};

// Seconds that a shell command takes; negative when it fails.
double seconds_of(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return status == 0 ? took.count() : -1.0;
}

std::string ours(const scratch_cache& c, const std::string& ini) {
    return c.env() + "'" FOLIOVUE_RENDER "' --ini '" + ini + "' '" + document + "'";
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

void BM_SecondOpenAgainstPeers(benchmark::State& state) {
    if (!have_peers()) return state.SkipWithError("no dvipng or TeX installation");
    scratch_cache c("second");
    // Every font of the document made once (a Goto to the last page would
    // do as well; making all of them is what a first open leaves behind).
    const std::string empty_ini = (c.root / "empty.ini").string();
    if (seconds_of(ours(c, empty_ini) + " --page 2") < 0) return state.SkipWithError("no fonts");
    const fs::path tree = c.root / "tree";
    copy_cache_into_tree(c, tree);
    const std::string tree_ini = (c.root / "tree.ini").string();
    std::ofstream(tree_ini) << "[foliovue]\nfontpath=" << tree.string() << "/\nsubfile="
                            << (c.root / "empty.ini").string() << "\ntexfonts=0\n";
    double ours_total = 0, tree_total = 0, peer_total = 0;
    for (auto _ : state) {
        const double a = seconds_of(ours(c, empty_ini));
        const double t = seconds_of(ours(c, tree_ini));
        const double b = seconds_of(dvipng(c, false));
        if (a < 0 || t < 0 || b < 0) return state.SkipWithError("a run failed");
        state.SetIterationTime(a);
        ours_total += a;
        tree_total += t;
        peer_total += b;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["own_tree_s"] = tree_total / n;
    state.counters["dvipng_type1_s"] = peer_total / n;
    state.counters["ours_over_own_tree"] = ours_total / tree_total;
    state.counters["ours_over_dvipng"] = ours_total / peer_total;
}
BENCHMARK(BM_SecondOpenAgainstPeers)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// kpathsea is set up once per process: this benchmark's cache is the one.
void BM_FindFontInFilledCache(benchmark::State& state) {
    if (!have_peers()) return state.SkipWithError("no TeX installation");
    static scratch_cache c("find");
    static const bool ready = [] {
        seconds_of(ours(c, (c.root / "empty.ini").string()));
        setenv("TEXMFVAR", (c.root / "var").c_str(), 1);
        setenv("VARTEXFONTS", (c.root / "fonts").c_str(), 1);
        start_tex_fonts("/proc/self/exe");
        return true;
    }();
    (void)ready;
    tex_pk_file found;
    for (auto _ : state) {
        if (!find_tex_pk("cmr10", 100.4, &found)) return state.SkipWithError("cmr10 not found");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindFontInFilledCache)->Unit(benchmark::kMicrosecond);

}  // namespace
