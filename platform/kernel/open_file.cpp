// OpenFile, as far as the program asks it: does a readable regular file exist,
// and what is its absolute name; and opening a file only when it is a regular one.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/kernel.h"

namespace {

bool is_readable_regular_file(const char* name) {
    struct stat info {};
    if (stat(name, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return access(name, R_OK) == 0;
}

std::string absolute_name(const char* name) {
    std::error_code error;
    const auto path = std::filesystem::absolute(name, error);
    return error ? std::string(name) : path.lexically_normal().string();
}

// False when the name does not fit: a cut name would be another file.
bool store_name(OFSTRUCT* info, const std::string& name) {
    if (name.size() >= sizeof info->szPathName) return false;
    std::memcpy(info->szPathName, name.c_str(), name.size() + 1);
    info->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT));
    return true;
}

}  // namespace

std::FILE* open_regular_file(const char* path, const char* mode) {
    struct stat info;
    // Looked at before the open, since opening a pipe waits for a writer.
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    // Close-on-exec: a program started meanwhile must not inherit the file.
    const std::string closing_mode = std::string(mode) + "e";
    std::FILE* s = std::fopen(path, closing_mode.c_str());
    if (s != nullptr && (fstat(fileno(s), &info) != 0 || !S_ISREG(info.st_mode))) {
        std::fclose(s);
        return nullptr;
    }
    return s;
}

std::int16_t OpenFile(const char* name, OFSTRUCT* info, WORD style) {
    (void)style;  // only the existence check is used; other modes behave the same
    if (info) info->nErrCode = 0;
    if (!name || name[0] == '\0' || !is_readable_regular_file(name)) {
        if (info) info->nErrCode = 2;  // file not found
        return HFILE_ERROR;
    }
    if (info && !store_name(info, absolute_name(name))) {
        info->nErrCode = 3;  // path not found
        return HFILE_ERROR;
    }
    return 0;
}
