// Speed of finding the postamble from the end of a file: a damaged file made
// of a preamble and a long run of trailer filler is searched to its start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dvi/document.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/user.h"

namespace {

// Arguments: bytes of filler.
void BM_OpenAllFillerFile(benchmark::State& state) {
    const std::string path = "/tmp/foliovue-bench-filler-" + std::to_string(::getpid()) + ".dvi";
    std::vector<unsigned char> bytes(static_cast<std::size_t>(state.range(0)) + 2, 223);
    bytes[0] = 247;
    bytes[1] = 2;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        state.SkipWithError("cannot write the file");
        if (out != nullptr) std::fclose(out);
        return;
    }
    std::fclose(out);
    platform::HeadlessHost host;
    reset_viewer_state();
    platform::reset_user_state();
    platform::set_host(&host);
    for (auto _ : state) {
        if (open_document(path.c_str()) != 1) state.SkipWithError("the file opened");
        close_document();
        host.clear_log();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    platform::set_host(nullptr);
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenAllFillerFile)->Arg(1 << 20)->Arg(20 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
