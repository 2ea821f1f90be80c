// The font path made to end in "/" and checked to name a directory.
#include "shell/font_path_check.h"

#include <sys/stat.h>

#include <cstring>

#include "core/messages.h"

bool check_font_path(char* path, std::size_t size) {
    const std::size_t length = std::strlen(path);
    if (length == 0) return true;  // none given: nothing is looked for there
    // PK files are looked for as <font path><dpi>/<name>.pk.
    if (length > 0 && path[length - 1] != '/' && length + 1 < size) {
        path[length] = '/';
        path[length + 1] = '\0';
    }
    struct stat info {};
    if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) return true;
    show_error(format_message(
        "The font path [%s] is not a directory: no font can be found there.\n\nSet it with the "
        "'filepaths' item on the Options menu.",
        path));
    return false;
}
