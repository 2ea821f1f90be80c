// foliovue-render: runs the viewer on the headless host with a file on its
// command line, applies the steps given as options as a user would, and
// writes the client area as a PNG.
#include <fcntl.h>
#include <getopt.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "apps/page_list.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/smoothing.h"
#include "core/state.h"
#include "dvi/page_text.h"
#include "platform/headless/headless_host.h"
#include "platform/image/png_writer.h"
#include "platform/kernel.h"
#include "platform/image/pdf_writer.h"
#include "platform/user.h"
#include "shell/page_image.h"
#include "shell/paper_resolution.h"
#include "shell/winmain.h"

namespace {

constexpr const char* usage_text =
    "Usage: foliovue-render [options] -o FILE.png FILE.dvi\n"
    "Opens FILE.dvi in the viewer without a display and writes what its window shows.\n"
    "\n"
    "  -o, --output=FILE.png   write the client area after the last step to FILE.png\n"
    "                          (with --text: the text; a name ending in .pdf: the\n"
    "                          pages as one PDF of page images, at 600 dpi with\n"
    "                          fonts from the TeX installation, else at Size\n"
    "                          300dpi, unless --size chooses a Size)\n"
    "      --text              write the text of the page shown after the last step\n"
    "                          (or of the pages of --pages) instead of its picture,\n"
    "                          to standard output or to the file of -o, a form feed\n"
    "                          after each page\n"
    "      --pages=LIST        the pages to write, e.g. 1-41, 3,5,9-12, 7- or all\n"
    "                          (counted from 1): with --text or a PDF, into the one\n"
    "                          file; otherwise each as a PNG file, shown through the\n"
    "                          Goto dialog after the other steps, -o naming the files\n"
    "                          with %d (or %03d) for the page number (default:\n"
    "                          FILE%d.png)\n"
    "  -j, --jobs=N            with --pages and PNG files: share the pages among N\n"
    "                          processes\n"
    "  -q, --quiet             with --pages and PNG files: no page counter\n"
    "      --client=WxH        client area size in pixels (default 800x1100)\n"
    "  -i, --ini=FILE          profile to use (font path, substitution file, saved\n"
    "                          parameters); default $FOLIOVUE_INI or the user's own\n"
    "  -s, --size=ITEM         choose a Size item, e.g. 300dpi, through its menu command\n"
    "  -p, --page=N            go to page N (counted from 1; * for the last) through the\n"
    "                          Goto dialog, typed as a user would\n"
    "  -c, --command=ID        send the menu command ID (repeatable, in order), by number\n"
    "                          or by name: 108 or Warnings turns warnings on, 143 is\n"
    "                          LastPage, RIGHT scrolls a page right, Right a line\n"
    "  -a, --answer=A          answer the next message box with yes, no, ok or cancel\n"
    "                          (repeatable, for the boxes in turn; without one a box\n"
    "                          gets No or OK)\n"
    "      --smooth            draw text in grey levels (Options, Smooth text); the\n"
    "                          renderer draws one bit per pixel unless asked\n"
    "      --no-smooth         one bit per pixel, whatever the profile says (default)\n"
    "  -h, --help              show this text and exit\n"
    "  -V, --version           show the version and exit\n"
    "\n"
    "--size, --page and --command are applied in the order given, after the file\n"
    "has been opened. Every message box is written on standard error as\n"
    "'foliovue: caption: text'. Exit status: 0 when the document is open at the\n"
    "end, 1 when it is not or a file cannot be written, 2 for a usage error (for\n"
    "PNG pages, a page beyond the end of the document included).\n";

enum class StepKind { Size, Page, Command, PaperResolution };

struct Step {
    StepKind kind;
    std::string value;
};

struct Options {
    std::string output;
    bool text = false;
    std::string pages;
    batch::PageList page_list;
    std::string ini;
    std::string file;
    int client_width = 800;
    int client_height = 1100;
    std::vector<Step> steps;
    std::vector<int> answers;
    bool smooth = false;
    // PNG pages of --pages.
    batch::OutputPattern pattern;
    bool quiet = false;
    long jobs = 1;
    long worker = 0;  // this process's share: the pages at worker, worker + jobs, ...
};

constexpr long max_jobs = 64;

// The headless host, writing each box on standard error as the program shows
// it, unless the program already did.
class RenderHost : public platform::HeadlessHost {
public:
    void box_opened(platform::MessageBoxState& box) override {
        if (!take_box_mirrored()) write_box_line(box.caption.c_str(), box.text.c_str());
        HeadlessHost::box_opened(box);
    }
};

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

bool writes_pdf(const Options& options) {
    const std::string& name = options.output;
    return !options.text && name.size() > 4 &&
           strcasecmp(name.c_str() + name.size() - 4, ".pdf") == 0;
}

// Each option takes its value into the options; a non-empty result is the
// reason the value is refused.
using Apply = std::function<std::string(Options&, const char*)>;

struct OptionEntry {
    const char* name;
    char short_name;  // 0: the long form only
    bool takes_value;
    Apply apply;
};

constexpr const char* help_option = "help";
constexpr const char* version_option = "version";

const std::vector<OptionEntry>& option_table() {
    static const std::vector<OptionEntry> table = {
        {"output", 'o', true,
         [](Options& o, const char* v) {
             o.output = v;
             return std::string();
         }},
        {"client", 0, true,
         [](Options& o, const char* v) {
             return parse_client(v, o.client_width, o.client_height)
                        ? std::string()
                        : std::string("--client wants WxH, e.g. 800x1100, not ") + v;
         }},
        {"ini", 'i', true,
         [](Options& o, const char* v) {
             o.ini = v;
             return std::string();
         }},
        {"size", 's', true,
         [](Options& o, const char* v) {
             if (size_command(v) < 0) {
                 return std::string("--size wants a Size item from 40dpi to 300dpi, not ") + v;
             }
             o.steps.push_back({StepKind::Size, v});
             return std::string();
         }},
        {"page", 'p', true,
         [](Options& o, const char* v) {
             o.steps.push_back({StepKind::Page, v});
             return std::string();
         }},
        {"command", 'c', true,
         [](Options& o, const char* v) {
             if (command_id(v) < 0) {
                 return std::string(
                            "--command wants a number from 0 to 65535 or a command name such "
                            "as LastPage, not ") +
                        v;
             }
             o.steps.push_back({StepKind::Command, v});
             return std::string();
         }},
        {"answer", 'a', true,
         [](Options& o, const char* v) {
             const int answer = parse_answer(v);
             if (answer == 0) return std::string("--answer wants yes, no, ok or cancel, not ") + v;
             o.answers.push_back(answer);
             return std::string();
         }},
        {"text", 0, false,
         [](Options& o, const char*) {
             o.text = true;
             return std::string();
         }},
        {"pages", 0, true,
         [](Options& o, const char* v) {
             std::string error;
             if (!batch::parse_page_list(v, o.page_list, error)) return "--pages: " + error;
             o.pages = v;
             return std::string();
         }},
        {"smooth", 0, false,
         [](Options& o, const char*) {
             o.smooth = true;
             return std::string();
         }},
        {"no-smooth", 0, false,
         [](Options& o, const char*) {
             o.smooth = false;
             return std::string();
         }},
        {"jobs", 'j', true,
         [](Options& o, const char* v) {
             return parse_number(v, 1, max_jobs, o.jobs)
                        ? std::string()
                        : std::string("--jobs wants a number from 1 to 64, not ") + v;
         }},
        {"quiet", 'q', false,
         [](Options& o, const char*) {
             o.quiet = true;
             return std::string();
         }},
        {help_option, 'h', false, nullptr},
        {version_option, 'V', false, nullptr},
    };
    return table;
}

int usage_error(const std::string& what) {
    std::fprintf(stderr, "foliovue-render: %s\n", what.c_str());
    std::fprintf(stderr, "Try 'foliovue-render --help'.\n");
    return 2;
}

// What getopt_long returns for entry i: its short form, or for a long-only
// option a value past every character.
int option_value(const std::vector<OptionEntry>& table, std::size_t i) {
    constexpr int long_only_base = 256;
    return table[i].short_name ? table[i].short_name : long_only_base + static_cast<int>(i);
}

// --pages with PNG files: the batch mode.
bool writes_png_pages(const Options& options) {
    return !options.pages.empty() && !options.text && !writes_pdf(options);
}

// The name of the document without its folder and its ".dvi".
std::string document_base(const std::string& file) {
    std::string base = file.substr(file.find_last_of('/') + 1);
    const std::string extension = ".dvi";
    if (base.size() > extension.size() &&
        strcasecmp(base.c_str() + base.size() - extension.size(), extension.c_str()) == 0)
        base.resize(base.size() - extension.size());
    return base;
}

bool names_one_page(const batch::PageList& list) {
    return list.size() == 1 && list[0].last == list[0].first;
}

int check_batch_output(Options& options) {
    if (options.output.empty()) options.output = document_base(options.file) + "%d.png";
    std::string error;
    if (!batch::parse_output_pattern(options.output, options.pattern, error))
        return usage_error("-o: " + error);
    if (!options.pattern.numbered && !names_one_page(options.page_list))
        return usage_error(
            "-o needs %d for the page number when --pages names more than one page: " +
            options.output);
    return -1;
}

// Returns -1 when the options are good, else the exit status.
int parse_options(int argc, char** argv, Options& options) {
    const std::vector<OptionEntry>& table = option_table();
    std::string short_options = ":";  // a missing value is reported as ':'
    std::vector<option> long_options;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const OptionEntry& entry = table[i];
        if (entry.short_name) {
            short_options += entry.short_name;
            if (entry.takes_value) short_options += ':';
        }
        long_options.push_back({entry.name, entry.takes_value ? required_argument : no_argument,
                                nullptr, option_value(table, i)});
    }
    long_options.push_back({nullptr, 0, nullptr, 0});

    opterr = 0;
    optind = 1;
    for (;;) {
        const int found =
            getopt_long(argc, argv, short_options.c_str(), long_options.data(), nullptr);
        if (found == -1) break;
        if (found == '?') {
            const std::string shown =
                optopt ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1];
            return usage_error("unknown option " + shown);
        }
        if (found == ':')
            return usage_error(std::string("missing value after ") + argv[optind - 1]);
        const OptionEntry* entry = nullptr;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (option_value(table, i) == found) entry = &table[i];
        }
        if (entry == nullptr) return usage_error("unknown option");
        if (std::strcmp(entry->name, help_option) == 0) {
            std::fputs(usage_text, stdout);
            return 0;
        }
        if (std::strcmp(entry->name, version_option) == 0) {
            std::printf("foliovue-render %s\n", FOLIOVUE_VERSION);
            return 0;
        }
        const std::string refused = entry->apply(options, optarg);
        if (!refused.empty()) return usage_error(refused);
    }
    if (optind < argc) options.file = argv[optind++];
    if (optind < argc) return usage_error(std::string("more than one file: ") + argv[optind]);
    if (options.file.empty()) return usage_error("no DVI file given");
    if (writes_png_pages(options)) return check_batch_output(options);
    if (options.output.empty() && !options.text)
        return usage_error("no output file given (-o FILE.png)");
    // Paper wants the printer's resolution, unless the user chose a Size.
    const auto chose_size = [](const Step& step) { return step.kind == StepKind::Size; };
    if (writes_pdf(options) && std::none_of(options.steps.begin(), options.steps.end(), chose_size))
        options.steps.insert(options.steps.begin(), {StepKind::PaperResolution, ""});
    return -1;
}

// The Goto dialog worked as a user would: the page number typed, then OK. The
// script is handed over with its own Goto, so that a Goto sent earlier by
// --command cannot take it.
void go_to_page(RenderHost& host, const std::string& page) {
    using Kind = platform::DialogStep::Kind;
    platform::DialogScript script{"GotoBox", {}};
    script.steps.push_back({Kind::SetText, control_entry, page, 0, 0, false});
    script.steps.push_back({Kind::Command, 1, "", 0, 0, false});
    host.queue_dialog(script);
    platform::menu_command(main_window, command_goto);
}

void queue_step(RenderHost& host, const Step& step) {
    switch (step.kind) {
        case StepKind::Size: {
            const auto id = static_cast<WORD>(size_command(step.value));
            host.queue_action([id] { platform::menu_command(main_window, id); });
            break;
        }
        case StepKind::Page:
            host.queue_action([&host, page = step.value] { go_to_page(host, page); });
            break;
        case StepKind::PaperResolution:
            // Asked once the document is open: its profile may turn TeX's fonts off.
            host.queue_action(
                [] { choose_paper_resolution(main_window, paper_resolution(pdf_dpi)); });
            break;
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
    bool page_beyond_end = false;
    std::string text_error;
};

// The pages asked for (the page shown when none were), counted from 1.
bool chosen_pages(const Options& options, std::vector<int>& pages, std::string& error) {
    pages = {current_page + 1};
    return options.pages.empty() ||
           batch::resolve_pages(options.page_list, page_count, pages, error);
}

// The pages as one PDF of page images, drawn as the window draws them.
void write_pdf(const Options& options, Outcome& outcome) {
    std::vector<int> pages;
    if (!chosen_pages(options, pages, outcome.text_error)) return;
    const paper_size paper = document_paper();
    platform::PdfWriter pdf(options.output, paper.width_inches, paper.height_inches,
                            page_image_dpi());
    for (const int page : pages) {
        platform::Surface image;
        if (!render_page_image(static_cast<int16>(page - 1), paper, image) || !pdf.add_page(image)) {
            outcome.text_error =
                "cannot draw page " + std::to_string(page) + " into " + options.output;
            return;
        }
    }
    if (!pdf.finish()) outcome.text_error = "cannot write " + options.output;
}

// The text of the pages asked for, each followed by a form feed.
void write_text(const Options& options, Outcome& outcome) {
    std::vector<int> pages;
    if (!chosen_pages(options, pages, outcome.text_error)) return;
    std::FILE* out = options.output.empty() ? stdout : std::fopen(options.output.c_str(), "wb");
    if (out == nullptr) {
        outcome.text_error = "cannot write " + options.output;
        return;
    }
    for (const int page : pages) {
        page_text text;
        read_page_text(static_cast<int16>(page - 1), text);
        const std::string utf8 = text_string(text) + '\f';
        std::fwrite(utf8.data(), 1, utf8.size(), out);
    }
    if ((out == stdout ? std::fflush(out) : std::fclose(out)) != 0) {
        outcome.text_error =
            "cannot write " + (options.output.empty() ? "standard output" : options.output);
    }
}

constexpr int paint_tries = 100;

// Runs `then` once the paint that the last step asked for has happened.
void after_paint(RenderHost& host, std::function<void()> then, int tries_left = paint_tries) {
    if (platform::window_paint_pending(main_window) && tries_left > 0) {
        // A held-back paint is due once the double-click time has passed.
        platform::advance_clock(static_cast<DWORD>(paint_delay > 0 ? paint_delay : 1));
        host.queue_action([&host, then = std::move(then), tries_left]() mutable {
            after_paint(host, std::move(then), tries_left - 1);
        });
        return;
    }
    then();
}

bool write_client(const std::string& path) {
    const platform::Window* window = platform::find_window(main_window);
    return window != nullptr && platform::write_png(window->client, path);
}

void leave(Outcome& outcome) {
    outcome.done = true;
    platform::menu_command(main_window, command_exit);
}

// After the last step's paint: the text, the PDF or the picture, then leave.
void finish(const Options& options, Outcome& outcome) {
    outcome.document_was_open = document_open != 0;
    if (options.text) {
        if (outcome.document_was_open) write_text(options, outcome);
    } else if (writes_pdf(options)) {
        if (outcome.document_was_open) write_pdf(options, outcome);
    } else if (!write_client(options.output)) {
        std::fprintf(stderr, "foliovue-render: cannot write %s\n", options.output.c_str());
        outcome.image_failed = true;
    }
    leave(outcome);
}

void write_batch_page(RenderHost& host, const Options& options, Outcome& outcome,
                      const std::vector<int>& pages, std::size_t index);

// The Goto command is handled, and its paint done, before the next action.
void show_batch_page(RenderHost& host, const Options& options, Outcome& outcome,
                     const std::vector<int>& pages, std::size_t index) {
    go_to_page(host, std::to_string(pages[index]));
    host.queue_action([&host, &options, &outcome, &pages, index] {
        after_paint(host, [&host, &options, &outcome, &pages, index] {
            write_batch_page(host, options, outcome, pages, index);
        });
    });
}

// Batch mode: page `pages[index]` is shown, its paint done; write it, then
// turn to the next page of this process's share.
void write_batch_page(RenderHost& host, const Options& options, Outcome& outcome,
                      const std::vector<int>& pages, std::size_t index) {
    // A page that failed closed the document; its box says why.
    outcome.document_was_open = document_open != 0;
    if (!outcome.document_was_open) return leave(outcome);
    const std::string path = batch::output_name(options.pattern, pages[index]);
    if (!write_client(path)) {
        if (!options.quiet && index > 0) std::fputc('\n', stderr);
        std::fprintf(stderr, "foliovue-render: cannot write %s\n", path.c_str());
        outcome.image_failed = true;
        return leave(outcome);
    }
    // A page counter as other batch tools print it: "[1] [2] [3]".
    if (!options.quiet && pages.size() > 1)
        std::fprintf(stderr, "[%d]%c", pages[index], index + 1 < pages.size() ? ' ' : '\n');
    const std::size_t next = index + static_cast<std::size_t>(options.jobs);
    if (next >= pages.size()) return leave(outcome);
    show_batch_page(host, options, outcome, pages, next);
}

// Batch mode, once the steps are done: the page list is checked against the
// document, and the first page of this process's share is shown.
void start_batch(RenderHost& host, const Options& options, Outcome& outcome,
                 std::vector<int>& pages) {
    outcome.document_was_open = document_open != 0;
    if (!outcome.document_was_open) return leave(outcome);
    std::string error;
    if (!batch::resolve_pages(options.page_list, page_count, pages, error)) {
        // Every process finds the same fault; one says so.
        if (options.worker == 0) std::fprintf(stderr, "foliovue-render: %s\n", error.c_str());
        outcome.page_beyond_end = true;
        return leave(outcome);
    }
    const auto first = static_cast<std::size_t>(options.worker);
    if (first >= pages.size()) return leave(outcome);
    show_batch_page(host, options, outcome, pages, first);
}

// The other processes of a batch see the same load as the first: their
// standard error is held back until their pages begin, so that its boxes are
// written once.
class HeldStandardError {
public:
    explicit HeldStandardError(bool hold) {
        if (!hold) return;
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY);
        if (saved_ < 0 || nowhere < 0 || dup2(nowhere, STDERR_FILENO) < 0) release();
        if (nowhere >= 0) close(nowhere);
    }
    ~HeldStandardError() { release(); }
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;
    void release() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

private:
    int saved_ = -1;
};

// One run of the viewer; returns the exit status.
int run_viewer(const Options& options) {
    if (!options.ini.empty()) platform::set_profile_path(options.ini);
    smooth_preset = options.smooth ? smooth_source::forced_on : smooth_source::forced_off;
    HeldStandardError held(options.worker > 0);
    RenderHost host;
    host.set_initial_client_size(options.client_width, options.client_height);
    platform::set_host(&host);
    for (const int answer : options.answers) host.queue_answer(answer);
    for (const Step& step : options.steps) queue_step(host, step);
    Outcome outcome;
    std::vector<int> pages;
    if (!writes_png_pages(options)) {
        host.queue_action([&] { after_paint(host, [&] { finish(options, outcome); }); });
    } else {
        host.queue_action([&] {
            after_paint(host, [&] {
                held.release();
                start_batch(host, options, outcome, pages);
            });
        });
    }

    foliovue_main(options.file.c_str());

    held.release();
    platform::set_host(nullptr);
    if (!outcome.done) {
        std::fprintf(stderr, "foliovue-render: the viewer ended before the last step\n");
        return 1;
    }
    if (outcome.page_beyond_end) return 2;
    if (outcome.image_failed) return 1;
    if (!outcome.text_error.empty()) {
        std::fprintf(stderr, "foliovue-render: %s\n", outcome.text_error.c_str());
        return 1;
    }
    return outcome.document_was_open ? 0 : 1;
}

// The batch shared among `options.jobs` processes, no more than a list of
// known length has pages; the worst status wins.
int run_workers(Options& options) {
    const long listed = batch::listed_pages(options.page_list);
    if (listed > 0 && options.jobs > listed) options.jobs = listed;
    std::fflush(nullptr);
    std::vector<pid_t> workers;
    for (long k = 0; k < options.jobs; ++k) {
        const pid_t pid = fork();
        if (pid == 0) {
            options.worker = k;
            std::exit(run_viewer(options));
        }
        if (pid < 0) {
            std::fprintf(stderr, "foliovue-render: cannot start a process for --jobs\n");
            break;
        }
        workers.push_back(pid);
    }
    int status = workers.size() == static_cast<std::size_t>(options.jobs) ? 0 : 1;
    for (const pid_t pid : workers) {
        int wait_status = 0;
        const int worker_status = waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)
                                      ? WEXITSTATUS(wait_status)
                                      : 1;
        if (worker_status > status) status = worker_status;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int status = parse_options(argc, argv, options);
    if (status >= 0) return status;
    if (writes_png_pages(options) && options.jobs > 1) return run_workers(options);
    return run_viewer(options);
}
