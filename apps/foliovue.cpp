// foliovue: the viewer in its window. The whole command line after the program
// name is the file to open, blanks and all; or --forward-search FILE:LINE[:COLUMN]
// DVIFILE, which a viewer already showing DVIFILE carries out (this start then
// ends at once), else this one, after opening DVIFILE. Without any display it
// says so and has the renderer draw the first page to a PNG file instead.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/names.h"
#include "platform/qt/qt_main.h"
#include "shell/source_search.h"
#include "shell/winmain.h"

extern char** environ;

namespace {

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

std::filesystem::path program_directory(const char* argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self.parent_path();
    return std::filesystem::absolute(argv0, error).parent_path();
}

// Runs foliovue-render from the program's own directory on `file`.
int render_instead(const char* argv0, const std::string& file) {
    std::fprintf(stderr, "foliovue: no display (DISPLAY and WAYLAND_DISPLAY are not set).\n");
    if (file.empty()) {
        std::fprintf(stderr, "foliovue: no file named, so there is nothing to render.\n");
        return 1;
    }
    const std::filesystem::path renderer = program_directory(argv0) / "foliovue-render";
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    const std::string png = ((error ? std::filesystem::path("/tmp") : folder) /
                             (std::filesystem::path(file).stem().string() + "-page1.png"))
                                .string();
    std::fprintf(stderr, "foliovue: rendering the first page with %s instead.\n", renderer.c_str());
    const std::string program = renderer.string();
    std::vector<char*> args = {const_cast<char*>(program.c_str()), const_cast<char*>("-o"),
                               const_cast<char*>(png.c_str()), const_cast<char*>(file.c_str()),
                               nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "foliovue: cannot run %s\n", program.c_str());
        return 1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status)) return 1;
    if (std::filesystem::exists(png)) std::fprintf(stderr, "foliovue: wrote %s\n", png.c_str());
    return WEXITSTATUS(status);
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
    std::string line = joined_arguments(argc, argv);
    const bool forward = argc > 1 && std::string(argv[1]) == forward_option;
    forward_search_request request;
    if (forward && !forward_request_of(argc, argv, &request)) {
        std::fprintf(stderr, "usage: foliovue --forward-search FILE.tex:LINE[:COLUMN] FILE.dvi\n");
        return usage_error;
    }
    if (forward) line = request.dvi;
    if (!has_display()) return render_instead(argv[0], line);
    if (forward) request_forward_search(request.dvi, request.file, request.line, request.column);
    const std::string message =
        forward ? forward_search_message(request.dvi, request.file, request.line, request.column)
                : std::string();
    return platform::run_in_qt_host(
        argc, argv, [&line] { return foliovue_main(line.c_str()); }, program_name, message);
}
