// A warm repaint of a dense page through the window procedure, as the window
// repaints it (the paint request, the erase, the page's glyphs already
// decoded), side by side with one memset of the same 800 x 1100 client: the
// floor that no repaint can beat. The ratio of the two is what to watch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "warm_repaint.h"

namespace {

// Page 2 of basic (paragraphs, matrices, rules) at the default 100 dpi.
void BM_WarmRepaint(benchmark::State& state) {
    bench_support::warm_repaint(state, FOLIOVUE_TEST_DATA "/fixtures/dvi/basic.dvi", 1);
}
BENCHMARK(BM_WarmRepaint)->Unit(benchmark::kMicrosecond);

void BM_MemsetClient(benchmark::State& state) {
    std::vector<std::uint32_t> client(static_cast<std::size_t>(bench_support::client_columns) *
                                      bench_support::client_rows);
    for (auto _ : state) {
        std::memset(client.data(), 0xFF, client.size() * sizeof client[0]);
        benchmark::DoNotOptimize(client.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetClient)->Unit(benchmark::kMicrosecond);

}  // namespace
