// The renderer's command line: the options, the steps they ask for in their
// order, and the kind of output they choose.
#pragma once

#include <string>
#include <vector>

#include "apps/render/page_list.h"

namespace render {

enum class StepKind { Size, Page, Command, PaperResolution };

struct Step {
    StepKind kind;
    std::string value;
};

struct Options {
    std::string output;
    bool text = false;
    // Listed on standard output (or in the file of -o) instead of a picture.
    bool outline = false;
    bool links = false;
    std::string pages;
    batch::PageList page_list;
    std::string ini;
    std::string file;
    int client_width = 800;
    int client_height = 1100;
    std::vector<Step> steps;
    std::vector<int> answers;
    bool smooth = false;
    bool dark = false;  // View > Dark, whatever the profile says
    // PNG pages of --pages.
    batch::OutputPattern pattern;
    bool quiet = false;
    long jobs = 0;  // 0: as many as the cores this process may use
};

// The most processes --jobs shares the pages among.
constexpr long max_jobs = 64;

// Returns -1 when the options are good, else the exit status.
int parse_options(int argc, char** argv, Options& options);

// The menu command of a Size item such as "300dpi", -1 when there is none.
int size_command(const std::string& item);
// A command by its number or its name (names are case-sensitive: Left is a
// line step, LEFT a page step); -1 when it is neither.
long command_id(const char* text);

// -o names a PDF file, and --text was not given.
bool writes_pdf(const Options& options);
// --text, --outline or --links: lines of text rather than pictures.
bool writes_lines(const Options& options);
// --pages with PNG files: the batch mode.
bool writes_png_pages(const Options& options);

}  // namespace render
