// Scratch files for the fuzz harnesses: each input is written into a
// directory of its own, removed when the input is done (libFuzzer often ends a
// process without running static destructors, so nothing may outlive an input).
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

class Scratch {
public:
    Scratch() {
        char pattern[] = "/tmp/foliovue-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made != nullptr ? std::string(made) + "/" : "";
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // Writes the bytes to `name` and returns its path.
    std::string write(const char* name, const std::uint8_t* data, std::size_t size) const {
        const std::string path = (path_.empty() ? std::string("/tmp/") : path_) + name;
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            if (size != 0) std::fwrite(data, 1, size, out);
            std::fclose(out);
        }
        return path;
    }

private:
    std::string path_;
};

// Aborts (so the fuzzer keeps the input) when the code under test left
// memory blocks behind; a leak between inputs would hide the next fault.
inline void require_no_blocks(std::size_t live, std::size_t before) {
    if (live != before) {
        std::fprintf(stderr, "memory blocks left behind: %zu (was %zu)\n", live, before);
        std::abort();
    }
}

}  // namespace fuzz
