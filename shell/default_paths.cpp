// The bundled font tree and substitution file: installed, or in the build tree.
#include "shell/default_paths.h"

#include <sys/stat.h>

namespace {

bool is_directory(const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Installed fonts win; a program run from its build tree uses the build tree's.
std::string data_directory() {
    if (is_directory(FOLIOVUE_INSTALLED_DATA_DIR)) return FOLIOVUE_INSTALLED_DATA_DIR;
    return FOLIOVUE_BUILD_DATA_DIR;
}

}  // namespace

std::string default_font_path() {
    return data_directory() + "/pk/";
}

std::string default_subst_file() {
    return data_directory() + "/fonts.sub";
}
