// The programs of the build, run by tests as a user runs them: found next to
// the build's tests directory, their output read back whole.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

inline std::filesystem::path built_program(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / name;
}

inline std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
