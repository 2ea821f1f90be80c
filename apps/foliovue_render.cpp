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

#include "apps/render/page_list.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/smoothing.h"
#include "core/state.h"
#include "dvi/page_text.h"
#include "fonts/font_making.h"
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
    "has been opened (Sizes given first, and a page number after them, are where\n"
    "it opens: one load, the same pixels). Every message box is written on\n"
    "standard error as 'foliovue: caption: text'. Exit status: 0 when the\n"
    "document is open at the end, 1 when it is not or a file cannot be written, 2\n"
    "for a usage error (for PNG pages, a page beyond the end of the document\n"
    "included).\n";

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
};

constexpr long max_jobs = 64;

// The headless host, writing each box on standard error as the program shows
// it, unless the program already did.
class RenderHost : public platform::HeadlessHost {
public:
    // The document is read once, at the open: a rewrite during the run changes
    // nothing, and every page is of the same version.
    bool watches_files() override { return false; }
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

// A list of one page, or of one page repeated: every file has the same name.
bool names_one_page(const batch::PageList& list) {
    return std::all_of(list.begin(), list.end(), [&list](const batch::PageRange& range) {
        return range.first == list[0].first && range.last == range.first;
    });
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
    bool list_refused = false;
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
    platform::Surface image;  // one for every page: same size, allocated once
    for (const int page : pages) {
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

// The pages of the list, and the places in it of those this process writes.
struct Batch {
    std::vector<int> pages;
    std::vector<std::size_t> mine;
    std::vector<pid_t> workers;  // the processes started for the other shares
};

void write_batch_page(RenderHost& host, const Options& options, Outcome& outcome, Batch& batch,
                      std::size_t index);

// The page is shown through the Goto dialog, unless it is already the page
// shown, and written once its paint is done. Each page is its own action of
// the host's loop, so that a long list, a page repeated thousands of times
// included, never deepens the stack.
void show_batch_page(RenderHost& host, const Options& options, Outcome& outcome, Batch& batch,
                     std::size_t index) {
    const int page = batch.pages[batch.mine[index]];
    if (page != current_page + 1) go_to_page(host, std::to_string(page));
    host.queue_action([&host, &options, &outcome, &batch, index] {
        after_paint(host, [&host, &options, &outcome, &batch, index] {
            write_batch_page(host, options, outcome, batch, index);
        });
    });
}

// Batch mode: this process's page `index` is shown, its paint done; write
// it, then queue the next.
void write_batch_page(RenderHost& host, const Options& options, Outcome& outcome, Batch& batch,
                      std::size_t index) {
    // A page that failed closed the document; its box says why.
    outcome.document_was_open = document_open != 0;
    if (!outcome.document_was_open) return leave(outcome);
    const std::size_t place = batch.mine[index];
    const int page = batch.pages[place];
    const std::string path = batch::output_name(options.pattern, page);
    if (!write_client(path)) {
        if (!options.quiet && index > 0) std::fputc('\n', stderr);
        std::fprintf(stderr, "foliovue-render: cannot write %s\n", path.c_str());
        outcome.image_failed = true;
        return leave(outcome);
    }
    // A page counter as other batch tools print it: "[1] [2] [3]".
    if (!options.quiet && batch.pages.size() > 1)
        std::fprintf(stderr, "[%d]%c", page, place + 1 < batch.pages.size() ? ' ' : '\n');
    if (index + 1 >= batch.mine.size()) return leave(outcome);
    show_batch_page(host, options, outcome, batch, index + 1);
}

// The places `share`, `share` + `jobs`, ... of the list.
void add_share(std::size_t length, long share, long jobs, std::vector<std::size_t>& mine) {
    for (auto i = static_cast<std::size_t>(share); i < length; i += static_cast<std::size_t>(jobs))
        mine.push_back(i);
}

// The pages shared among `jobs` processes, the others forked from this one
// with the document loaded, so that they share its fonts and decoded glyphs
// and none loads it again. A share whose process cannot start stays here.
void share_pages(long jobs, Batch& batch) {
    std::vector<long> shares_here = {0};
    // A thread does not survive a fork; fonts still being made are waited for.
    settle_font_making();
    std::fflush(nullptr);
    for (long k = 1; k < jobs; ++k) {
        const pid_t pid = fork();
        if (pid == 0) {
            batch.workers.clear();
            shares_here = {k};
            break;
        }
        if (pid < 0) {
            shares_here.push_back(k);
        } else {
            batch.workers.push_back(pid);
        }
    }
    std::sort(shares_here.begin(), shares_here.end());
    for (const long share : shares_here) add_share(batch.pages.size(), share, jobs, batch.mine);
}

// Batch mode, once the steps are done: the page list is checked against the
// document, the pages shared among the processes, and the first of this
// process's pages shown.
void start_batch(RenderHost& host, const Options& options, Outcome& outcome, Batch& batch) {
    outcome.document_was_open = document_open != 0;
    if (!outcome.document_was_open) return leave(outcome);
    std::string error;
    if (!batch::resolve_pages(options.page_list, page_count, batch.pages, error)) {
        std::fprintf(stderr, "foliovue-render: %s\n", error.c_str());
        outcome.list_refused = true;
        return leave(outcome);
    }
    if (batch.pages.empty()) return leave(outcome);
    share_pages(std::min(options.jobs, static_cast<long>(batch.pages.size())), batch);
    show_batch_page(host, options, outcome, batch, 0);
}

// Leading Sizes, and a page number after them, become where the document
// opens; the steps left are returned. The window reached is the same as by
// the menu and the Goto dialog after the open, without loading the document
// twice or drawing a page on the way.
std::vector<Step> take_start_steps(const Options& options) {
    std::vector<Step> steps = options.steps;
    auto step = steps.begin();
    for (; step != steps.end() && step->kind == StepKind::Size; ++step)
        start_size_index = static_cast<int16>(size_command(step->value) - first_size_command);
    // A plain number of at most four digits: as the Goto dialog reads it.
    constexpr std::size_t max_start_digits = 4;
    const auto plain_number = [](const std::string& text) {
        return !text.empty() && text.size() <= max_start_digits &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (step != steps.end() && step->kind == StepKind::Page && plain_number(step->value)) {
        start_page = static_cast<int16>(std::stoi(step->value) - 1);
        ++step;
    } else if (step == steps.end() && writes_png_pages(options)) {
        // The batch's first page, when the list says which it is.
        start_page = static_cast<int16>(options.page_list.front().first - 1);
    }
    steps.erase(steps.begin(), step);
    return steps;
}

// The processes of the other shares, waited for; the worst status wins.
int wait_for_workers(const Batch& batch, int status) {
    for (const pid_t pid : batch.workers) {
        int wait_status = 0;
        const int worker_status = waitpid(pid, &wait_status, 0) == pid && WIFEXITED(wait_status)
                                      ? WEXITSTATUS(wait_status)
                                      : 1;
        status = std::max(status, worker_status);
    }
    return status;
}

int exit_status(const Outcome& outcome) {
    if (!outcome.done) {
        std::fprintf(stderr, "foliovue-render: the viewer ended before the last step\n");
        return 1;
    }
    if (outcome.list_refused) return 2;
    if (outcome.image_failed) return 1;
    if (!outcome.text_error.empty()) {
        std::fprintf(stderr, "foliovue-render: %s\n", outcome.text_error.c_str());
        return 1;
    }
    return outcome.document_was_open ? 0 : 1;
}

// One run of the viewer; returns the exit status.
int run_viewer(const Options& options) {
    if (!options.ini.empty()) platform::set_profile_path(options.ini);
    smooth_preset = options.smooth ? smooth_source::forced_on : smooth_source::forced_off;
    RenderHost host;
    host.set_initial_client_size(options.client_width, options.client_height);
    platform::set_host(&host);
    for (const int answer : options.answers) host.queue_answer(answer);
    const std::vector<Step> steps = take_start_steps(options);
    for (const Step& step : steps) queue_step(host, step);
    Outcome outcome;
    Batch batch;
    if (!writes_png_pages(options)) {
        host.queue_action([&] { after_paint(host, [&] { finish(options, outcome); }); });
    } else {
        host.queue_action(
            [&] { after_paint(host, [&] { start_batch(host, options, outcome, batch); }); });
    }

    foliovue_main(options.file.c_str());

    platform::set_host(nullptr);
    return wait_for_workers(batch, exit_status(outcome));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const int status = parse_options(argc, argv, options);
    if (status >= 0) return status;
    return run_viewer(options);
}
