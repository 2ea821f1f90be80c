// SyncTeX places are big points from the paper's top left corner, where TeX's
// origin lies one inch right and one inch down; page pixels are counted from
// the DVI origin at the current Size.
#include "shell/source_search.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "core/messages.h"
#include "dvi/source_map.h"
#include "dvi/source_marks.h"
#include "platform/desktop.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/instance_requests.h"
#include "shell/place_history.h"
#include "shell/view_place.h"

namespace {

constexpr std::int16_t highlight_milliseconds = 1500;
constexpr int editor_command_size = 256;
constexpr double band_height_inches = 0.15;
constexpr double band_width_inches = 6.5;
constexpr const char* search_caption = "Foliovue";
constexpr const char* no_synctex_text =
    "There is no SyncTeX file beside this document, and it has no source specials, so the "
    "search between source and page cannot work.\n\nRun latex with -synctex=1 to make one.";
constexpr const char* no_editor_text =
    "No editor is set for the search from the page to the source.\n\nSet the key editor in "
    "the section [foliovue] of the profile, for example\neditor=emacsclient +%l %f";

// on_copy_data takes a message as a forward search only when its first field equals this text, so
// sender and receiver must spell it alike.
constexpr const char* forward_search_kind = "forward-search";

// Resolves both names before comparing, so a relative and an absolute name of one existing file
// match. When either cannot be resolved, the names must be equal letter for letter.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code error;
    const auto canonical_a = std::filesystem::weakly_canonical(a, error);
    if (error) return a == b;
    const auto canonical_b = std::filesystem::weakly_canonical(b, error);
    if (error) return a == b;
    return canonical_a == canonical_b;
}

struct forward_request {
    std::string dvi, file;
    int line = 0, column = 0;
};
// There is room for one request: a later one replaces it, and it waits until a document with the
// same DVI file is opened.
std::optional<forward_request> pending;
// Only one name is kept, so going from document A to B and back to A, all without source places,
// tells the user about A a second time.
std::string told_no_synctex;  // the document that was last said to have none
// Set at the first notice and not cleared, so later inverse searches without an editor end
// silently.
bool told_no_editor = false;

// At 100 pixels per inch, 144 big points are 2 inches from the paper's edge and 1 inch from the
// origin, which gives 100. Points above or left of the origin come out negative.
double pixels_of(double big_points) {
    return (big_points / big_points_per_inch - tex_origin_inches) * pixels_per_inch();
}

// The reverse of pixels_of. A resolution that is not positive gives 0 instead of a division by
// zero.
double big_points_of(double pixels) {
    const double ppi = pixels_per_inch();
    return ppi > 0 ? (pixels / ppi + tex_origin_inches) * big_points_per_inch : 0;
}

void notice(const char* text) {
    MessageBox(main_window, text, search_caption, notice_box_style);
}

enum class search_means { none, synctex, source_commands };

// The SyncTeX file read afresh (latex may have rewritten it since), else the
// document's source specials.
search_means means_for_document() {
    // SyncTeX is tried first, so source specials count only when no SyncTeX file could be opened.
    if (open_source_map(dvi_path)) return search_means::synctex;
    if (have_source_marks()) return search_means::source_commands;
    if (told_no_synctex != dvi_path) {
        told_no_synctex = dvi_path;
        notice(no_synctex_text);
    }
    return search_means::none;
}

// The boxes of the line, on the page of the first; false when there is none.
bool synctex_marks(const std::string& file, int line, int column, int* page, double* top_pixels,
                   std::vector<source_box>* boxes) {
    *boxes = boxes_of_line(file, line, column, current_page);
    // Leaves page and top_pixels as the caller set them; forward_search reads them only after a
    // success.
    if (boxes->empty()) return false;
    *page = boxes->front().page;
    *top_pixels = pixels_of(boxes->front().top);
    // Only the first box's page will be shown. Boxes of other pages would be drawn at their
    // heights over the wrong page.
    std::erase_if(*boxes, [&](const source_box& box) { return box.page != *page; });
    return true;
}

// A source special knows only its height: it is marked by a band of one
// line's height across the text.
RECT band_at(double pixels_below_origin) {
    // The given height is the band's lower edge: at 100 pixels per inch it reaches 15 pixels up
    // and 650 to the right of the origin.
    const double ppi = pixels_per_inch();
    const double bottom = origin_row() + pixels_below_origin;
    return {trunc_to_int16(origin_x), trunc_to_int16(bottom - band_height_inches * ppi),
            trunc_to_int16(origin_x + band_width_inches * ppi), trunc_to_int16(bottom + 1)};
}

// Reads the current origin, so it holds only for the view now shown. The added 1 keeps a flat box
// visible: one of no width starting at pixel 40 ends at 41.
RECT window_rect(const source_box& box) {
    const double ppi = pixels_per_inch();
    const double left = origin_x + pixels_of(box.left);
    const double top = origin_row() + pixels_of(box.top);
    const double width = box.width / big_points_per_inch * ppi;
    const double height = box.height / big_points_per_inch * ppi;
    return {trunc_to_int16(left), trunc_to_int16(top), trunc_to_int16(left + width + 1),
            trunc_to_int16(top + height + 1)};
}

// Stricter than std::stoi, which would also take a sign, leading blanks or trailing letters.
bool all_digits(const std::string& text) {
    if (text.empty()) return false;
    for (char ch : text)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

}  // namespace

std::string forward_search_message(const std::string& dvi, const std::string& file, int line,
                                   int column) {
    std::string message = forward_search_kind;
    for (const std::string& field : {dvi, file, std::to_string(line), std::to_string(column)}) {
        // Added as a char, because a NUL given as a C string would append nothing.
        message += '\0';
        message += field;
    }
    return message;
}

LRESULT on_copy_data(HWND window, HGLOBAL block) {
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes == nullptr) return 0;
    // Fields are separated by NULs; the block may be longer than the message,
    // by NULs too.
    std::string message(bytes, GlobalSize(block));
    while (!message.empty() && message.back() == '\0') message.pop_back();
    std::vector<std::string> fields;
    std::string field;
    // Runs one step past the end so that the last field, which no NUL follows, is stored too. An
    // empty message still yields one empty field, so fields[0] exists below.
    for (std::size_t i = 0; i <= message.size(); ++i) {
        if (i == message.size() || message[i] == '\0') {
            fields.push_back(field);
            field.clear();
        } else {
            field += message[i];
        }
    }
    // The fields are copies by now, so the block can be released before a search that may stop at
    // a message box.
    GlobalUnlock(block);
    // Show requests come through the same message and are tried first; only what is not taken
    // there is read as a forward search.
    if (take_show_document(window, fields) != 0) return 1;
    constexpr std::size_t forward_fields = 5;
    if (fields.size() != forward_fields || fields[0] != forward_search_kind) return 0;
    if (document_open == 0 || !same_file(fields[1], dvi_path)) return 0;
    int line = 0, column = 0;
    try {
        line = std::stoi(fields[3]);
        column = std::stoi(fields[4]);
    } catch (const std::exception&) {
        return 0;
    }
    // Taken even when the line has no place: the user is told here, in this window.
    forward_search(window, fields[2], line, column);
    return 1;
}

void request_forward_search(const std::string& dvi, const std::string& file, int line, int column) {
    pending = forward_request{dvi, file, line, column};
}

void forward_search_after_open(HWND window) {
    // A request for another document is left waiting, not dropped.
    if (!pending || !same_file(pending->dvi, dvi_path)) return;
    const forward_request request = *pending;
    // Cleared before the search, because a message box there lets further messages in, and they
    // must not find the same request again.
    pending.reset();
    forward_search(window, request.file, request.line, request.column);
}

bool forward_search(HWND window, const std::string& file, int line, int column) {
    if (document_open == 0) return false;
    const search_means means = means_for_document();
    if (means == search_means::none) return false;
    int page = -1;
    double top_pixels = 0;
    std::vector<source_box> boxes;
    source_mark mark;
    const bool found = means == search_means::synctex
                           ? synctex_marks(file, line, column, &page, &top_pixels, &boxes)
                           : source_mark_for(file, line, &mark);
    if (means == search_means::source_commands && found) {
        page = mark.page;
        // Source marks are kept in DVI units; conv turns them into pixels at the current Size, and
        // inverse_search divides by it to go back.
        top_pixels = mark.v * conv;
    }
    // The page number comes from a file that may not match the open document, so it is checked
    // before it becomes current_page.
    if (!found || page < 0 || page >= page_count) {
        MessageBeep(0);
        return false;
    }
    // Must come before show_place, which overwrites the current page and scroll offsets.
    leave_place();
    show_place(window, static_cast<int16>(page), x_scroll,
               y_scroll_showing_a_third_down(top_pixels));
    // Worked out after show_place, since window_rect and band_at depend on the origin it has just
    // set. With source specials boxes is empty and the band is the only mark.
    std::vector<RECT> marks;
    for (const source_box& box : boxes) marks.push_back(window_rect(box));
    if (means == search_means::source_commands) marks.push_back(band_at(top_pixels));
    HighlightClient(window, marks.data(), static_cast<std::int16_t>(marks.size()),
                    highlight_milliseconds);
    return true;
}

void inverse_search(int16 x, int16 y) {
    if (document_open == 0) return;
    const search_means means = means_for_document();
    if (means == search_means::none) return;
    source_place place;
    bool found = false;
    if (means == search_means::synctex) {
        found = line_at(current_page, big_points_of(x - origin_x), big_points_of(y - origin_row()),
                        &place);
    } else if (conv > 0) {
        source_mark mark;
        found = source_mark_at(current_page, trunc_to_int32((y - origin_row()) / conv), &mark);
        place = {mark.file, mark.line};
    }
    if (!found) {
        MessageBeep(0);
        return;
    }
    char command[editor_command_size];
    GetProfileString("foliovue", "editor", "", command, sizeof command);
    if (command[0] == '\0') {
        if (!told_no_editor) notice(no_editor_text);
        told_no_editor = true;
        return;
    }
    const std::vector<std::string> arguments =
        editor_arguments(command, editor_file(place.file, dvi_path), place.line, place.column);
    // A command of blanks alone gives no words, hence the test for empty before the first word is
    // named in the message.
    if (!spawn_program(arguments))
        show_error(format_message("Cannot run the editor [%s]",
                                  arguments.empty() ? "" : arguments[0].c_str()));
}

// Joining to an absolute source name drops the folder, so such names are only normalised. With
// /work/a.dvi, the source ./ch/../b.tex becomes /work/b.tex.
std::string editor_file(const std::string& source, const std::string& dvi) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(dvi, error).parent_path();
    if (error) return source;
    return (folder / source).lexically_normal().string();
}

std::vector<std::string> editor_arguments(const std::string& command, const std::string& file,
                                          int line, int column) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char ch = command[i];
        if (ch == ' ' || ch == '\t') {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        // Kept apart from word being empty, so a placeholder that inserts nothing still yields an
        // argument.
        in_word = true;
        if (ch == '%' && i + 1 < command.size()) {
            const char next = command[++i];
            if (next == 'f') {
                word += file;
            } else if (next == 'l') {
                word += std::to_string(line);
            } else if (next == 'c') {
                word += std::to_string(std::max(column, 1));
            } else if (next == '%') {
                word += '%';
            } else {
                // An unknown pair such as %x stays as written. A blank after % is also taken here
                // and does not end the word.
                word += ch;
                word += next;
            }
            continue;
        }
        word += ch;
    }
    if (in_word) words.push_back(word);
    return words;
}

bool parse_source_position(const std::string& text, std::string* file, int* line, int* column) {
    const std::size_t last = text.rfind(':');
    if (last == std::string::npos || last == 0 || !all_digits(text.substr(last + 1))) return false;
    const std::size_t before = text.rfind(':', last - 1);
    const bool has_column = before != std::string::npos && before > 0 &&
                            all_digits(text.substr(before + 1, last - before - 1));
    const std::size_t file_end = has_column ? before : last;
    try {
        *line = std::stoi(
            text.substr(file_end + 1, has_column ? last - before - 1 : std::string::npos));
        *column = has_column ? std::stoi(text.substr(last + 1)) : 0;
    } catch (const std::exception&) {
        return false;  // numbers too large
    }
    *file = text.substr(0, file_end);
    return *line > 0;
}
