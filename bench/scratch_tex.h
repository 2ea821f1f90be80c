// For benchmarks that run whole programs beside their peers: a scratch
// TEXMFVAR, VARTEXFONTS and TMPDIR of the run's own (nothing of the machine's
// TeX trees written), an empty profile (every font through kpathsea), and
// the time a command takes.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bench_support {

struct scratch_cache {
    std::filesystem::path root;
    explicit scratch_cache(const std::string& tag) {
        root = std::filesystem::temp_directory_path() /
               ("foliovue-bench-" + std::to_string(getpid()) + "-" + tag);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "tmp");
        std::ofstream(root / "empty.ini") << "[foliovue]\n";
    }
    ~scratch_cache() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    scratch_cache(const scratch_cache&) = delete;
    scratch_cache& operator=(const scratch_cache&) = delete;
    void empty() {
        std::filesystem::remove_all(root / "var");
        std::filesystem::remove_all(root / "fonts");
    }
    std::string env() const {
        return "TEXMFVAR='" + (root / "var").string() + "' VARTEXFONTS='" +
               (root / "fonts").string() + "' TMPDIR='" + (root / "tmp").string() + "' ";
    }
};

// Seconds that a shell command takes; negative when it fails.
inline double seconds_of(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return status == 0 ? took.count() : -1.0;
}

}  // namespace bench_support
