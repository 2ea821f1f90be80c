// foliovue: the viewer in its window. The whole command line after the program
// name is the file to open, blanks and all; only "--help" and "--version"
// alone are answered instead, and --forward-search FILE:LINE[:COLUMN] DVIFILE,
// which a viewer already showing DVIFILE carries out (this start then ends at
// once), else this one after opening DVIFILE. Without any display it says so
// and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/smoothing.h"
#include "core/names.h"
#include "fonts/tex_fonts.h"
#include "platform/qt/qt_main.h"
#include "shell/source_search.h"
#include "shell/winmain.h"

namespace {

constexpr const char* usage_text =
    "Usage: foliovue [FILE.dvi]\n"
    "       foliovue --forward-search FILE.tex:LINE[:COLUMN] FILE.dvi\n"
    "Shows FILE.dvi, a DVI file written by TeX, one page at a time, drawn with PK fonts.\n"
    "Everything after the program name is the file's name, blanks and all.\n"
    "\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "  --forward-search FILE.tex:LINE[:COLUMN] FILE.dvi\n"
    "               show and mark the place of that source line (from FILE.synctex.gz);\n"
    "               a viewer already showing FILE.dvi does it, and this one ends\n"
    "\n"
    "Keys: PgDn, Space or n the next page; PgUp, Shift+Space, BackSpace or p the\n"
    "prior one; Home and End the first and last; the arrows scroll (with Shift in\n"
    "small steps); Ctrl+G goes to a page; Ctrl+O opens a file; F5 or Ctrl+R\n"
    "reloads it; + and - (or Ctrl with the wheel) choose the next larger or smaller\n"
    "Size; q or Ctrl+Q quits. A click on a link follows it, Alt+Left goes back;\n"
    "Ctrl+click runs the editor of the profile key editor at that source line.\n"
    "\n"
    "Settings are kept in $FOLIOVUE_INI, else $XDG_CONFIG_HOME/foliovue/foliovue.ini\n"
    "(~/.config/foliovue/foliovue.ini). Without a display, foliovue-render draws\n"
    "pages into PNG files. See foliovue(1).\n";

bool has_display() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

std::string joined_arguments(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

constexpr const char* forward_option = "--forward-search";
constexpr int usage_error = 2;

struct forward_search_request {
    std::string dvi, file;
    int line = 0, column = 0;
};

bool forward_request_of(int argc, char** argv, forward_search_request* request) {
    if (argc != 4) return false;
    std::error_code error;
    const std::filesystem::path dvi = std::filesystem::absolute(argv[3], error);
    request->dvi = error ? argv[3] : dvi.string();
    return parse_source_position(argv[2], &request->file, &request->line, &request->column);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("foliovue %s\n", FOLIOVUE_VERSION);
        return 0;
    }
    if (!has_display()) {
        std::fprintf(stderr,
                     "foliovue: no display (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                     "foliovue: to draw pages without one, run: foliovue-render -o PAGE.png "
                     "FILE.dvi\n");
        return 1;
    }
    const bool forward = argc > 1 && std::strcmp(argv[1], forward_option) == 0;
    forward_search_request request;
    if (forward && !forward_request_of(argc, argv, &request)) {
        std::fputs(usage_text, stderr);
        return usage_error;
    }
    const std::string line = forward ? request.dvi : joined_arguments(argc, argv);
    std::string message;
    if (forward) {
        request_forward_search(request.dvi, request.file, request.line, request.column);
        message = forward_search_message(request.dvi, request.file, request.line, request.column);
    }
    // Qt sees the program's name only: every other word is the file's name,
    // not one of Qt's own options.
    smooth_preset = smooth_source::profile;  // the window follows the profile
    // kpathsea's start sets environment variables; made before any other
    // thread runs, it need not wait for the lock the window's start holds.
    start_tex_fonts("/proc/self/exe");
    return platform::run_in_qt_host(
        1, argv, [&line] { return foliovue_main(line.c_str()); }, program_name, message);
}
