// Files the tests make: a temporary directory of their own, the files written
// into it, and unnamed streams over bytes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

// A file's whole content (empty when it cannot be read).
inline std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    const std::string all = read_all(path);
    return {all.begin(), all.end()};
}

// A directory of its own under the tests' temporary directory (test processes
// run in parallel), removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = ::testing::TempDir() + "foliovue-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }  // ends in a slash
    std::filesystem::path folder() const { return std::filesystem::path(path_).parent_path(); }

    // Writes `bytes` to `relative` (which may hold directories) under path().
    std::string write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        const std::string full = path_ + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return full;
    }
    std::string write_text(const std::string& relative, const std::string& text) const {
        return write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

private:
    std::string path_;
};

// The directory of this test process, removed when the process ends.
inline const TempDir& process_dir() {
    static const TempDir directory;
    return directory;
}
inline const std::string& test_dir() {
    return process_dir().path();
}
inline std::string write_file(const std::string& name, const std::vector<std::uint8_t>& data) {
    return process_dir().write(name, data);
}

// An unnamed file holding `data`, positioned at its start; the caller closes it.
inline std::FILE* memory_stream(const std::vector<std::uint8_t>& data) {
    std::FILE* f = std::tmpfile();
    if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
    std::rewind(f);
    return f;
}

}  // namespace test_support
