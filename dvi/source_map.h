// The SyncTeX file beside the open document (NAME.synctex.gz, written by
// latex -synctex=1): which boxes of which page a source line made, and which
// source line made the box at a place of a page. Places are in big points
// (1/72 inch) from the top left corner of the paper, as SyncTeX gives them.
#pragma once

#include <string>
#include <vector>

struct source_box {
    int page = 0;  // index into page_table
    double left = 0, top = 0, width = 0, height = 0;
};

struct source_place {
    std::string file;  // as the SyncTeX file names it, often relative to the DVI's folder
    int line = 0;
    int column = 0;  // 0 where TeX recorded none
};

// Reads the SyncTeX file for the DVI file at `dvi`; false when there is none
// or it cannot be read. The previous one is forgotten unless it is the same
// file, unchanged since it was read.
bool open_source_map(const std::string& dvi);
void close_source_map();
bool source_map_open();

// The boxes that `line` (and `column`, 0 for the whole line) of source file
// `file` made, on the page nearest `page_hint` first; none when unknown.
std::vector<source_box> boxes_of_line(const std::string& file, int line, int column, int page_hint);
// The source line that made what lies at (`h`, `v`) on page `page`.
bool line_at(int page, double h, double v, source_place* place);
