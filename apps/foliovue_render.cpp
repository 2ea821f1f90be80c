// foliovue-render: runs the viewer on the headless host with a file on its
// command line, applies the steps given as options as a user would, and
// writes the client area as a PNG.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/state.h"
#include "platform/headless/headless_host.h"
#include "platform/kernel.h"
#include "platform/qt/png.h"
#include "platform/user.h"
#include "shell/winmain.h"

namespace {

constexpr const char* usage_text =
    "Usage: foliovue-render [options] FILE.dvi\n"
    "Opens FILE.dvi in the viewer without a display and writes what its window shows.\n"
    "\n"
    "  -o FILE.png        write the client area after the last step to FILE.png\n"
    "  --client WxH       client area size in pixels (default 800x1100)\n"
    "  --ini FILE         profile to use (font path, substitution file, saved\n"
    "                     parameters); default $FOLIOVUE_INI or the user's own\n"
    "  --size ITEM        choose a Size item, e.g. 300dpi, through its menu command\n"
    "  --page N           go to page N (counted from 1; * for the last) through the\n"
    "                     Goto dialog, typed as a user would\n"
    "  --command ID       send the menu command ID (repeatable, in order), by number\n"
    "                     or by name: 108 or Warnings turns warnings on, 143 is\n"
    "                     LastPage, RIGHT scrolls a page right, Right a line\n"
    "  --answer A         answer the next message box with yes, no, ok or cancel\n"
    "                     (repeatable, for the boxes in turn; without one a box\n"
    "                     gets No or OK)\n"
    "  --help             show this text\n"
    "\n"
    "--size, --page and --command are applied in the order given, after the file\n"
    "has been opened. Every message box is printed on standard error as\n"
    "'caption: text'. Exit status: 0 when the document is open at the end, 1 when\n"
    "it is not, 2 for a usage error.\n";

enum class StepKind { Size, Page, Command };

struct Step {
    StepKind kind;
    std::string value;
};

struct Options {
    std::string output;
    std::string ini;
    std::string file;
    int client_width = 800;
    int client_height = 1100;
    std::vector<Step> steps;
    std::vector<int> answers;
};

int usage_error(const char* what, const char* detail) {
    std::fprintf(stderr, "foliovue-render: %s%s\n", what, detail);
    std::fprintf(stderr, "Try 'foliovue-render --help'.\n");
    return 2;
}

bool parse_number(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    out = value;
    return true;
}

bool parse_client(const char* text, int& width, int& height) {
    int w = 0, h = 0;
    char extra = 0;
    if (std::sscanf(text, "%dx%d%c", &w, &h, &extra) != 2) return false;
    if (w < 1 || h < 1 || w > 10000 || h > 10000) return false;
    width = w;
    height = h;
    return true;
}

int size_command(const std::string& item) {
    for (int i = 0; i < resolution_count; ++i) {
        if (strcasecmp(item.c_str(), resolution_names[i]) == 0) return first_size_command + i;
    }
    return -1;
}

// A command by its number or its name (names are case-sensitive: Left is a
// line step, LEFT a page step); -1 when it is neither.
long command_id(const char* text) {
    long id = 0;
    if (parse_number(text, 0, 65535, id)) return id;
    for (const named_command& c : command_names)
        if (std::strcmp(text, c.name) == 0) return c.id;
    return -1;
}

int parse_answer(const char* text) {
    if (strcasecmp(text, "yes") == 0) return IDYES;
    if (strcasecmp(text, "no") == 0) return IDNO;
    if (strcasecmp(text, "ok") == 0) return IDOK;
    if (strcasecmp(text, "cancel") == 0) return IDCANCEL;
    return 0;
}

// Returns -1 when the options are good, else the exit status.
int parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage_text, stdout);
            return 0;
        }
        const bool takes_value = arg == "-o" || arg == "--client" || arg == "--ini" ||
                                 arg == "--size" || arg == "--page" || arg == "--command" ||
                                 arg == "--answer";
        if (!takes_value) {
            if (!arg.empty() && arg[0] == '-' && arg != "-") {
                return usage_error("unknown option ", arg.c_str());
            }
            if (!options.file.empty()) return usage_error("more than one file: ", arg.c_str());
            options.file = arg;
            continue;
        }
        if (i + 1 >= argc) return usage_error("missing value after ", arg.c_str());
        const char* value = argv[++i];
        if (arg == "-o") {
            options.output = value;
        } else if (arg == "--ini") {
            options.ini = value;
        } else if (arg == "--client") {
            if (!parse_client(value, options.client_width, options.client_height)) {
                return usage_error("--client wants WxH, e.g. 800x1100, not ", value);
            }
        } else if (arg == "--size") {
            if (size_command(value) < 0) {
                return usage_error("--size wants a Size item from 40dpi to 300dpi, not ", value);
            }
            options.steps.push_back({StepKind::Size, value});
        } else if (arg == "--page") {
            options.steps.push_back({StepKind::Page, value});
        } else if (arg == "--command") {
            if (command_id(value) < 0) {
                return usage_error(
                    "--command wants a number from 0 to 65535 or a command name such as "
                    "LastPage, not ",
                    value);
            }
            options.steps.push_back({StepKind::Command, value});
        } else if (arg == "--answer") {
            const int answer = parse_answer(value);
            if (answer == 0)
                return usage_error("--answer wants yes, no, ok or cancel, not ", value);
            options.answers.push_back(answer);
        }
    }
    if (options.file.empty()) return usage_error("no DVI file given", "");
    return -1;
}

void queue_step(platform::HeadlessHost& host, const Step& step) {
    switch (step.kind) {
        case StepKind::Size: {
            const auto id = static_cast<WORD>(size_command(step.value));
            host.queue_action([id] { platform::menu_command(main_window, id); });
            break;
        }
        case StepKind::Page: {
            // The script is handed over with its own Goto, so that a Goto sent
            // earlier by --command cannot take it.
            using Kind = platform::DialogStep::Kind;
            platform::DialogScript script{"GotoBox", {}};
            script.steps.push_back({Kind::SetText, control_entry, step.value, 0, 0, false});
            script.steps.push_back({Kind::Command, 1, "", 0, 0, false});
            host.queue_action([&host, script] {
                host.queue_dialog(script);
                platform::menu_command(main_window, command_goto);
            });
            break;
        }
        case StepKind::Command: {
            const auto id = static_cast<WORD>(command_id(step.value.c_str()));
            host.queue_action([id] { platform::menu_command(main_window, id); });
            break;
        }
    }
}

struct Outcome {
    bool done = false;
    bool document_was_open = false;
    bool image_failed = false;
};

// Once the last step's paint has happened: take the picture, then leave.
void finish(platform::HeadlessHost& host, const Options& options, Outcome& outcome,
            int tries_left) {
    if (platform::window_paint_pending(main_window) && tries_left > 0) {
        // A held-back paint is due once the double-click time has passed.
        platform::advance_clock(static_cast<DWORD>(paint_delay > 0 ? paint_delay : 1));
        host.queue_action([&host, &options, &outcome, tries_left] {
            finish(host, options, outcome, tries_left - 1);
        });
        return;
    }
    outcome.done = true;
    outcome.document_was_open = document_open != 0;
    if (!options.output.empty()) {
        const platform::Window* window = platform::find_window(main_window);
        if (window == nullptr || !platform::write_png(window->client, options.output)) {
            outcome.image_failed = true;
        }
    }
    platform::menu_command(main_window, command_exit);
}

std::string one_line(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int status = parse_options(argc, argv, options);
    if (status >= 0) return status;

    if (!options.ini.empty()) platform::set_profile_path(options.ini);
    platform::HeadlessHost host;
    host.set_initial_client_size(options.client_width, options.client_height);
    platform::set_host(&host);
    for (const int answer : options.answers) host.queue_answer(answer);
    for (const Step& step : options.steps) queue_step(host, step);
    Outcome outcome;
    host.queue_action([&] { finish(host, options, outcome, 100); });

    foliovue_main(options.file.c_str());

    for (const platform::RecordedBox& box : host.boxes()) {
        std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), one_line(box.text).c_str());
    }
    platform::set_host(nullptr);
    if (!outcome.done) {
        std::fprintf(stderr, "foliovue-render: the viewer ended before the last step\n");
        return 1;
    }
    if (outcome.image_failed) {
        std::fprintf(stderr, "foliovue-render: cannot write %s\n", options.output.c_str());
        return 1;
    }
    return outcome.document_was_open ? 0 : 1;
}
