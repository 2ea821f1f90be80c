// The renderer's options, read with getopt_long from one table: each entry
// takes its value into the options or says why it refuses it.
#include "apps/render/options.h"

#include <getopt.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "core/commands.h"
#include "core/state.h"

namespace render {

namespace {

// Written by hand beside the option table, not built from it: an entry added to the table works
// without a line here, and a changed default or limit has to be changed in both places.
constexpr const char* usage_text =
    "Usage: foliovue-render [options] -o FILE.png FILE.dvi\n"
    "Opens FILE.dvi in the viewer without a display and writes what its window shows.\n"
    "\n"
    "  -o, --output=FILE.png   write the client area after the last step to FILE.png\n"
    "                          (with --text: the text; a name ending in .pdf: the\n"
    "                          pages as one PDF of their glyphs, at 600 dpi with\n"
    "                          fonts from the TeX installation, else at Size\n"
    "                          300dpi, unless --size chooses a Size)\n"
    "      --text              write the text of the page shown after the last step\n"
    "                          (or of the pages of --pages) instead of its picture,\n"
    "                          to standard output or to the file of -o, a form feed\n"
    "                          after each page\n"
    "      --outline           list the document's outline (hyperref's bookmarks),\n"
    "                          one entry a line: LEVEL PAGE TITLE (level and page\n"
    "                          counted from 1, page 0 for a destination not found,\n"
    "                          the title in UTF-8)\n"
    "      --links             list the links of the page shown after the last step\n"
    "                          (or of the pages of --pages), one rectangle a line:\n"
    "                          PAGE X0 Y0 X1 Y1 TARGET, in pixels of the paper at the\n"
    "                          Size (X1 and Y1 exclusive), a link over two lines\n"
    "                          giving two; TARGET is a URL or #name\n"
    "      --pages=LIST        the pages to write, e.g. 1-41, 3,5,9-12, 7- or all\n"
    "                          (counted from 1): with --text or a PDF, into the one\n"
    "                          file; otherwise each as a PNG file, shown through the\n"
    "                          Goto dialog after the other steps, -o naming the files\n"
    "                          with %d (or %03d) for the page number (default:\n"
    "                          FILE%d.png)\n"
    "  -j, --jobs=N            with --pages and PNG files: share the pages among N\n"
    "                          processes (default: one for each core this process\n"
    "                          may use and every 4 pages, at most 64; 1 keeps them\n"
    "                          in this one)\n"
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
    "      --dark              dark pages (View > Dark): lightness inverted, hues kept;\n"
    "                          light pages unless asked, whatever the profile says\n"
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

// The whole word must be a number within low and high, both included. An empty word stops strtol
// at its start and "12x" leaves a rest, so both are refused, and a number too big for a long comes
// back as the largest or smallest long. On refusal out keeps its former value, so a caller's
// default survives.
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
    // The trailing %c catches whatever follows the height: "800x1100" fills two fields and passes,
    // "800x1100px" fills three and "800" only one, and both are refused.
    if (std::sscanf(text, "%dx%d%c", &w, &h, &extra) != 2) return false;
    if (w < 1 || h < 1 || w > 10000 || h > 10000) return false;
    // Stored only once both numbers have passed, so a refused value leaves the size as it was.
    width = w;
    height = h;
    return true;
}

// The word's case does not matter. 0 stands for an unknown word, as it is none of the four
// answers' numbers; the --answer entry turns it into a refusal.
int parse_answer(const char* text) {
    if (strcasecmp(text, "yes") == 0) return IDYES;
    if (strcasecmp(text, "no") == 0) return IDNO;
    if (strcasecmp(text, "ok") == 0) return IDOK;
    if (strcasecmp(text, "cancel") == 0) return IDCANCEL;
    return 0;
}

// Each option takes its value into the options; a non-empty result is the
// reason the value is refused.
using Apply = std::function<std::string(Options&, const char*)>;

// One row describes an option both to getopt_long and to parse_options. apply stays empty for help
// and version, which parse_options must answer before it calls apply, since calling an empty
// std::function throws.
struct OptionEntry {
    const char* name;
    char short_name;  // 0: the long form only
    bool takes_value;
    Apply apply;
};

// Named because each is used twice, in the table and in parse_options, where the entry is
// recognised by its name.
constexpr const char* help_option = "help";
constexpr const char* version_option = "version";

// Built at the first call and kept for the whole run, so the name pointers handed to getopt_long
// stay valid. A long-only option's number comes from its position, but it is worked out afresh
// from this same table, so entries may be moved or added freely.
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
             // Looked up only to refuse a wrong name before the viewer starts; the step keeps the
             // word as typed, not the command number.
             if (size_command(v) < 0) {
                 return std::string("--size wants a Size item from 40dpi to 300dpi, not ") + v;
             }
             o.steps.push_back({StepKind::Size, v});
             return std::string();
         }},
        {"page", 'p', true,
         [](Options& o, const char* v) {
             // No check here: the word goes into the step as typed, so "*" passes as well as a
             // number.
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
        {"outline", 0, false,
         [](Options& o, const char*) {
             o.outline = true;
             return std::string();
         }},
        {"links", 0, false,
         [](Options& o, const char*) {
             o.links = true;
             return std::string();
         }},
        {"pages", 0, true,
         [](Options& o, const char* v) {
             std::string error;
             if (!batch::parse_page_list(v, o.page_list, error)) return "--pages: " + error;
             // Kept beside the parsed list because a non-empty text is how writes_png_pages knows
             // that --pages was given.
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
        {"dark", 0, false,
         [](Options& o, const char*) {
             o.dark = true;
             return std::string();
         }},
        {"jobs", 'j', true,
         [](Options& o, const char* v) {
             // The lower limit of 1 leaves 0 free to mean that no number was chosen, in which case
             // start_batch works one out.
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

// Returns the exit status for a usage error, so that a caller can report and leave in one return
// statement.
int usage_error(const std::string& what) {
    std::fprintf(stderr, "foliovue-render: %s\n", what.c_str());
    std::fprintf(stderr, "Try 'foliovue-render --help'.\n");
    return 2;
}

// What getopt_long returns for entry i: its short form, or for a long-only
// option a value past every character.
int option_value(const std::vector<OptionEntry>& table, std::size_t i) {
    // Short forms are single characters and so lie below 256, as do the '?' and ':' that report
    // errors. The second entry, client, has no short form and gets 256 + 1 = 257.
    constexpr int long_only_base = 256;
    return table[i].short_name ? table[i].short_name : long_only_base + static_cast<int>(i);
}

// The name of the document without its folder and its ".dvi".
std::string document_base(const std::string& file) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // taken.
    std::string base = file.substr(file.find_last_of('/') + 1);
    const std::string extension = ".dvi";
    // The name must be longer than the extension, so a file called just ".dvi" keeps its name
    // instead of becoming empty. "/tmp/Paper.DVI" gives "Paper".
    if (base.size() > extension.size() &&
        strcasecmp(base.c_str() + base.size() - extension.size(), extension.c_str()) == 0)
        base.resize(base.size() - extension.size());
    return base;
}

// A list of one page, or of one page repeated: every file has the same name.
bool names_one_page(const batch::PageList& list) {
    // "3" and "3,3" pass; "3,4" fails on its second range and "3-5" because its ends differ.
    // list[0] is read only inside the test, which an empty list never reaches.
    return std::all_of(list.begin(), list.end(), [&list](const batch::PageRange& range) {
        return range.first == list[0].first && range.last == range.first;
    });
}

// Returns -1 to go on, or the usage error's status. It needs the file name and the parsed page
// list, so it can run only after all words are read.
int check_batch_output(Options& options) {
    // The folder is dropped, so "doc/paper.dvi" gives "paper%d.png" in the current directory, not
    // beside the document.
    if (options.output.empty()) options.output = document_base(options.file) + "%d.png";
    std::string error;
    if (!batch::parse_output_pattern(options.output, options.pattern, error))
        return usage_error("-o: " + error);
    // Without a number in the name each page would overwrite the one before it; a list that names
    // a single page can do without.
    if (!options.pattern.numbered && !names_one_page(options.page_list))
        return usage_error(
            "-o needs %d for the page number when --pages names more than one page: " +
            options.output);
    return -1;
}

}  // namespace

// The item's position in resolution_names is added to the first Size command, so the names must
// stay in the order of the menu's commands. Case is ignored; -1 means no such item.
int size_command(const std::string& item) {
    for (int i = 0; i < resolution_count; ++i) {
        if (strcasecmp(item.c_str(), resolution_names[i]) == 0) return first_size_command + i;
    }
    return -1;
}

// A number is tried first, then the names. Here case counts, unlike in size_command, because RIGHT
// and Right are different commands. "70000" is out of range, matches no name and gives -1.
long command_id(const char* text) {
    long id = 0;
    if (parse_number(text, 0, 65535, id)) return id;
    for (const named_command& c : command_names)
        if (std::strcmp(text, c.name) == 0) return c.id;
    return -1;
}

// This is asked before the output's name is looked at: with --text, "-o page.pdf" receives text
// and no PDF.
bool writes_lines(const Options& options) {
    return options.text || options.outline || options.links;
}

// The name needs something before the extension, so ".pdf" alone does not count. Case is ignored.
bool writes_pdf(const Options& options) {
    const std::string& name = options.output;
    return !writes_lines(options) && name.size() > 4 &&
           strcasecmp(name.c_str() + name.size() - 4, ".pdf") == 0;
}

// The three kinds of output exclude one another: lines come first, then a PDF, then one PNG for
// each page. When all three tests are false, the client area is written as a single picture.
bool writes_png_pages(const Options& options) {
    return !options.pages.empty() && !writes_lines(options) && !writes_pdf(options);
}

// Returns -1 when the viewer should run, otherwise the exit status: 0 after help or version, 2 for
// a usage error. Values are taken in as they are met; checks that involve several options wait
// until the loop has ended, as options may come in any order. After a usage error the options may
// be partly filled.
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
        // With a null flag getopt_long returns the last field, so "--output" and "-o" both arrive
        // as 'o'.
        long_options.push_back({entry.name, entry.takes_value ? required_argument : no_argument,
                                nullptr, option_value(table, i)});
    }
    // getopt_long is given no length; the entry of zeros ends its array.
    long_options.push_back({nullptr, 0, nullptr, 0});

    // Silences getopt's own messages, so that errors are worded by usage_error alone.
    opterr = 0;
    optind = 1;
    for (;;) {
        const int found =
            getopt_long(argc, argv, short_options.c_str(), long_options.data(), nullptr);
        if (found == -1) break;
        if (found == '?') {
            // For an unknown letter optopt holds that letter, which may stand in the middle of a
            // word such as "-qx". For an unknown long name it is 0, and the word just passed is
            // shown.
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
        // Answered as soon as it is met: a wrong option before it has already ended the run with
        // 2, while words after it are never checked.
        if (std::strcmp(entry->name, help_option) == 0) {
            std::fputs(usage_text, stdout);
            return 0;
        }
        if (std::strcmp(entry->name, version_option) == 0) {
            std::printf("foliovue-render %s\n", FOLIOVUE_VERSION);
            return 0;
        }
        // optarg is null for an option without a value, whose entry ignores it. A repeated option
        // such as -o overwrites the earlier value, whereas steps and answers are appended and keep
        // their order.
        const std::string refused = entry->apply(options, optarg);
        if (!refused.empty()) return usage_error(refused);
    }
    // optind now stands at the first word that is no option. A name with blanks has to be quoted,
    // since a second word is refused as another file.
    if (optind < argc) options.file = argv[optind++];
    if (optind < argc) return usage_error(std::string("more than one file: ") + argv[optind]);
    if (options.file.empty()) return usage_error("no DVI file given");
    // Leaves before the check for a missing -o, because check_batch_output fills in a default
    // name.
    if (writes_png_pages(options)) return check_batch_output(options);
    // Each flag counts as 0 or 1, so a sum above 1 means that at least two were given.
    if (options.outline + options.text + options.links > 1)
        return usage_error("--text, --outline and --links cannot be combined");
    // Lines can go to standard output, but a picture needs a file.
    if (options.output.empty() && !writes_lines(options))
        return usage_error("no output file given (-o FILE.png)");
    // Paper wants the printer's resolution, unless the user chose a Size.
    const auto chose_size = [](const Step& step) { return step.kind == StepKind::Size; };
    // Put in front so that the user's own steps follow at that resolution: "-p 3 -o a.pdf" becomes
    // PaperResolution, then Page 3. An empty list of steps also gets it.
    if (writes_pdf(options) && std::none_of(options.steps.begin(), options.steps.end(), chose_size))
        options.steps.insert(options.steps.begin(), {StepKind::PaperResolution, ""});
    return -1;
}

}  // namespace render
