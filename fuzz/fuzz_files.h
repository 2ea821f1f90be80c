// Scratch files for the fuzz harnesses: each process writes its inputs into a
// directory of its own, so that parallel workers never share a file.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

// Removed when the process ends normally.
inline const std::string& scratch_dir() {
    struct Directory {
        Directory() {
            char pattern[] = "/tmp/foliovue-fuzz-XXXXXX";
            const char* made = mkdtemp(pattern);
            path = made != nullptr ? std::string(made) + "/" : "/tmp/";
        }
        ~Directory() {
            std::error_code ignored;
            if (path != "/tmp/") std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const Directory directory;
    return directory.path;
}

// Writes the bytes to `name` in the scratch directory and returns its path.
inline std::string write_scratch(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::string path = scratch_dir() + name;
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        if (size != 0) std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    return path;
}

// Aborts (so the fuzzer keeps the input) when the code under test left
// memory blocks behind; a leak between inputs would hide the next fault.
inline void require_no_blocks(std::size_t live, std::size_t before) {
    if (live != before) {
        std::fprintf(stderr, "memory blocks left behind: %zu (was %zu)\n", live, before);
        std::abort();
    }
}

}  // namespace fuzz
