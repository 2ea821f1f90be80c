// A thin layer over libsynctex: one scanner for the open document, its page
// numbers (counted from 1) turned into page_table indexes.
#include "dvi/source_map.h"

#include <synctex_parser.h>

namespace {

// Null whenever no usable SyncTeX file is open; the query functions test it before they call the
// library.
synctex_scanner_p scanner = nullptr;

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
    // Closing first frees the previous scanner and leaves none behind if the new file fails to
    // open.
    close_source_map();
    scanner = synctex_scanner_new_with_output_file(dvi.c_str(), nullptr, 1);
    // A file that the parser could not make sense of has no input files.
    if (scanner != nullptr && synctex_scanner_input(scanner) == nullptr) close_source_map();
    return scanner != nullptr;
}

void close_source_map() {
    if (scanner != nullptr) synctex_scanner_free(scanner);
    // Cleared so that a second close does not free the same scanner twice.
    scanner = nullptr;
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
    // The place is written only after this last check, so a false return leaves it untouched.
    if (name == nullptr || synctex_node_line(node) <= 0) return false;
    place->file = name;
    place->line = synctex_node_line(node);
    return true;
}
