// A thin layer over libsynctex: one scanner for the open document, its page
// numbers (counted from 1) turned into page_table indexes.
#include "dvi/source_map.h"

#include <synctex_parser.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

namespace {

// Null whenever no usable SyncTeX file is open; the query functions test it before they call the
// library.
synctex_scanner_p scanner = nullptr;

// What a SyncTeX file beside a DVI file was when it was last read: the
// request after it reads it again only when latex has written it since.
// libsynctex 1.21 loses 32 KB at each opening (10 KB when the file is not
// there), so that opening it at each request made every search keep memory.
struct file_identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const file_identity& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

file_identity identity_of(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

// The names libsynctex looks for beside NAME.dvi.
using synctex_identity = std::array<file_identity, 2>;

synctex_identity synctex_identity_of(const std::string& dvi) {
    const std::size_t slash = dvi.rfind('/');
    const std::size_t dot = dvi.rfind('.');
    const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? dvi.substr(0, dot)
                                 : dvi;
    return {identity_of(base + ".synctex.gz"), identity_of(base + ".synctex")};
}

std::string read_for;  // the DVI file of the last reading, empty when none
synctex_identity read_identity;

source_box box_of(synctex_node_p node) {
    source_box box;
    box.page = synctex_node_page(node) - 1;
    box.left = synctex_node_box_visible_h(node);
    // SyncTeX gives a box by its baseline, so the top is the baseline minus the height: with v
    // 100, height 7 and depth 2 the top is 93 and the full height 9.
    box.top = synctex_node_box_visible_v(node) - synctex_node_box_visible_height(node);
    box.width = synctex_node_box_visible_width(node);
    box.height = synctex_node_box_visible_height(node) + synctex_node_box_visible_depth(node);
    return box;
}

}  // namespace

bool open_source_map(const std::string& dvi) {
    const synctex_identity identity = synctex_identity_of(dvi);
    if (!dvi.empty() && dvi == read_for && identity == read_identity) return scanner != nullptr;
    close_source_map();
    scanner = synctex_scanner_new_with_output_file(dvi.c_str(), nullptr, 1);
    // A file that the parser could not make sense of has no input files.
    if (scanner != nullptr && synctex_scanner_input(scanner) == nullptr) close_source_map();
    read_for = dvi;
    read_identity = identity;
    return scanner != nullptr;
}

void close_source_map() {
    if (scanner != nullptr) synctex_scanner_free(scanner);
    scanner = nullptr;
    read_for.clear();
}

bool source_map_open() {
    return scanner != nullptr;
}

std::vector<source_box> boxes_of_line(const std::string& file, int line, int column,
                                      int page_hint) {
    std::vector<source_box> boxes;
    if (scanner == nullptr || line <= 0) return boxes;
    // The hint goes from index to page number here, and box_of turns the pages of the results
    // back.
    if (synctex_display_query(scanner, file.c_str(), line, column, page_hint + 1) <= 0)
        return boxes;
    while (synctex_node_p node = synctex_scanner_next_result(scanner))
        boxes.push_back(box_of(node));
    return boxes;
}

bool line_at(int page, double h, double v, source_place* place) {
    if (scanner == nullptr || page < 0) return false;
    if (synctex_edit_query(scanner, page + 1, static_cast<float>(h), static_cast<float>(v)) <= 0)
        return false;
    synctex_node_p node = synctex_scanner_next_result(scanner);
    if (node == nullptr) return false;
    const char* name = synctex_scanner_get_name(scanner, synctex_node_tag(node));
    if (name == nullptr || synctex_node_line(node) <= 0) return false;
    place->file = name;
    place->line = synctex_node_line(node);
    place->column = std::max(0, synctex_node_column(node));
    return true;
}
