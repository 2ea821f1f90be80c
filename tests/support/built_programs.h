// The programs of the build, run by tests as a user runs them: found next to
// the build's tests directory, their output read back whole.
#pragma once

#include <filesystem>

#include "support/files.h"

namespace test_support {

inline std::filesystem::path built_program(const char* name) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / name;
}

}  // namespace test_support
