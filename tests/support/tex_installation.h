// The machine's TeX installation in tests: kept out of every test that does
// not ask for it, and, for those that do, given a scratch TEXMFVAR and
// VARTEXFONTS so that no font of the machine's cache is used or left behind.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

// The program then behaves as with no TeX installation (kpathsea's own switch).
inline void keep_tex_installation_out() {
    setenv("MKTEXPK", "0", 1);
}

inline bool have_tex_installation() {
    return std::system("kpsewhich cmr10.mf >/dev/null 2>&1") == 0 &&
           std::system("command -v mktexpk >/dev/null 2>&1") == 0;
}

class ScratchTexCache {
public:
    explicit ScratchTexCache(const std::string& tag) {
        root = std::filesystem::temp_directory_path() /
               ("foliovue-texmf-" + std::to_string(getpid()) + "-" + tag);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(var());
        std::filesystem::create_directories(fonts());
        setenv("TEXMFVAR", var().c_str(), 1);
        setenv("VARTEXFONTS", fonts().c_str(), 1);
        unsetenv("MKTEXPK");
    }
    ~ScratchTexCache() {
        keep_tex_installation_out();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ScratchTexCache(const ScratchTexCache&) = delete;
    ScratchTexCache& operator=(const ScratchTexCache&) = delete;

    std::filesystem::path var() const { return root / "texmf-var"; }
    std::filesystem::path fonts() const { return root / "texfonts"; }
    std::filesystem::path root;
};

// TMPDIR inside the scratch cache while it lives (mktexpk's temporary
// files), put back as it was after.
class ScratchTmpdir {
public:
    explicit ScratchTmpdir(const ScratchTexCache& cache) {
        const char* tmp = std::getenv("TMPDIR");
        had_tmp_ = tmp != nullptr;
        if (had_tmp_) saved_ = tmp;
        std::filesystem::create_directories(cache.root / "tmp");
        setenv("TMPDIR", (cache.root / "tmp").c_str(), 1);
    }
    ~ScratchTmpdir() {
        if (had_tmp_) {
            setenv("TMPDIR", saved_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    ScratchTmpdir(const ScratchTmpdir&) = delete;
    ScratchTmpdir& operator=(const ScratchTmpdir&) = delete;

private:
    bool had_tmp_ = false;
    std::string saved_;
};

}  // namespace test_support
