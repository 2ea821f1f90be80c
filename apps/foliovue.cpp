// foliovue: the viewer in its window. Options come first (--page N or +N,
// --new-window); the rest of the command line is the file to open, blanks and
// all, and a command line that names an existing file as a whole is that file.
// "--help" and "--version" (-h, -V) alone are answered instead, and
// --forward-search FILE:LINE[:COLUMN] DVIFILE, which a viewer already showing
// DVIFILE carries out (this start then ends at once), else this one after
// opening DVIFILE. A document that a viewer already shows is handed to it in
// the same way: that window is raised, at the page asked for. Without any
// display it says so and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "core/names.h"
#include "core/smoothing.h"
#include "core/state.h"
#include "dvi/postscript_layer.h"
#include "fonts/tex_fonts.h"
#include "platform/qt/qt_main.h"
#include "shell/instance_requests.h"
#include "shell/source_search.h"
#include "shell/winmain.h"

namespace {

constexpr const char* usage_text =
    "Usage: foliovue [--page N | +N] [--new-window] [FILE.dvi]\n"
    "       foliovue --forward-search FILE.tex:LINE[:COLUMN] FILE.dvi\n"
    "Shows FILE.dvi, a DVI file written by TeX, one page at a time, drawn with PK fonts.\n"
    "Everything after the options is the file's name, blanks and all. A viewer that\n"
    "already shows FILE.dvi is raised instead (at page N, if one is given).\n"
    "\n"
    "  -h, --help       show this text and exit\n"
    "  -V, --version    show the version and exit\n"
    "  --page N, +N     open at page N\n"
    "  --new-window     a window of its own, even where a viewer shows FILE.dvi\n"
    "  --              the end of the options: what follows is the file's name\n"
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
// Pages as the Goto dialog takes them: at most four digits.
constexpr std::size_t max_page_digits = 4;
constexpr int max_start_page = 9999;

bool is_any_of(const char* word, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (std::strcmp(word, name) == 0) return true;
    return false;
}

// A page number of 1 to max_start_page, or 0.
int start_page_of(const std::string& text) {
    if (text.empty() || text.size() > max_page_digits) return 0;
    int page = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        page = page * 10 + (c - '0');
    }
    return page <= max_start_page ? page : 0;
}

struct viewer_start {
    std::string file;  // empty: no document named
    int page = 0;      // 1-based; 0 when none was asked for
    bool new_window = false;
};

// Options, then the file's name; false (with a message) for a word that is
// neither. A command line that names an existing file is that file whatever
// it begins with, as before there were options.
bool viewer_start_of(int argc, char** argv, viewer_start* start) {
    const std::string whole = joined_arguments(argc, argv);
    std::error_code error;
    if (!whole.empty() && std::filesystem::is_regular_file(whole, error)) {
        start->file = whole;
        return true;
    }
    int i = 1;
    for (; i < argc; ++i) {
        const char* word = argv[i];
        const std::string text = word;
        if (text == "--") {
            ++i;
            break;
        }
        if (text == "--new-window") {
            start->new_window = true;
        } else if (text == "--page" || text.starts_with("--page=") ||
                   (text.size() > 1 && text[0] == '+')) {
            const std::string value = text == "--page" ? (i + 1 < argc ? argv[++i] : "")
                                      : text[0] == '+' ? text.substr(1)
                                                       : text.substr(7);
            start->page = start_page_of(value);
            if (start->page == 0) {
                std::fprintf(stderr, "foliovue: %s is no page number (1 to %d)\n", value.c_str(),
                             max_start_page);
                return false;
            }
        } else if (text.size() > 1 && text[0] == '-') {
            std::fprintf(stderr, "foliovue: unknown option %s\n", word);
            return false;
        } else {
            break;
        }
    }
    for (int first = i; i < argc; ++i) {
        if (i > first) start->file += ' ';
        start->file += argv[i];
    }
    return true;
}

std::string absolute_path(const std::string& file) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    return error ? file : path.string();
}

struct forward_search_request {
    std::string dvi, file;
    int line = 0, column = 0;
};

bool forward_request_of(int argc, char** argv, forward_search_request* request) {
    if (argc != 4) return false;
    request->dvi = absolute_path(argv[3]);
    return parse_source_position(argv[2], &request->file, &request->line, &request->column);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && is_any_of(argv[1], {"--help", "-h"})) {
        std::fputs(usage_text, stdout);
        return 0;
    }
    if (argc == 2 && is_any_of(argv[1], {"--version", "-V"})) {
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
    viewer_start start;
    if (forward ? !forward_request_of(argc, argv, &request)
                : !viewer_start_of(argc, argv, &start)) {
        std::fputs(usage_text, stderr);
        return usage_error;
    }
    const std::string line = forward ? request.dvi : start.file;
    std::string message;
    if (forward) {
        request_forward_search(request.dvi, request.file, request.line, request.column);
        message = forward_search_message(request.dvi, request.file, request.line, request.column);
    } else if (!start.file.empty() && !start.new_window) {
        message = show_document_message(absolute_path(start.file), start.page);
    }
    if (start.page > 0) start_page = static_cast<int16>(start.page - 1);
    // Qt sees the program's name only: every other word is the file's name,
    // not one of Qt's own options.
    smooth_preset = smooth_source::profile;  // the window follows the profile
    // kpathsea's start sets environment variables; made before any other
    // thread runs, it need not wait for the lock the window's start holds.
    start_tex_fonts("/proc/self/exe");
    // The window shows a page at once; its PostScript pictures follow.
    layers_in_background = true;
    return platform::run_in_qt_host(
        1, argv, [&line] { return foliovue_main(line.c_str()); }, program_name, message);
}
