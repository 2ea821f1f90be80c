/*
 * Composes a request as NUL-separated fields and, on the receiving side, checks kind, file and
 * page before touching the window, so a refused request gives 0 and changes nothing.
 */
#include "shell/instance_requests.h"

#include <filesystem>
#include <system_error>

#include "platform/user.h"
#include "shell/view_place.h"

namespace {

constexpr const char* show_document_kind = "show";
constexpr std::size_t show_document_fields = 3;  // kind, file, page
// Keeps the number page_of builds at 99999 or less, so it cannot overflow.
constexpr int max_page_digits = 5;

// Compares the files, not the spellings, so a symbolic link matches its target; an error counts as
// different.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// A page number as the sender wrote it, or -1.
int page_of(const std::string& text) {
    if (text.empty() || text.size() > max_page_digits) return -1;
    int page = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        page = page * 10 + (c - '0');
    }
    return page;
}

}  // namespace

std::string show_document_message(const std::string& dvi, int page) {
    std::string message = show_document_kind;
    for (const std::string& field : {dvi, std::to_string(page)}) {
        // No path can contain a NUL, so the fields stay separable.
        message += '\0';
        message += field;
    }
    return message;
}

LRESULT take_show_document(HWND window, const std::vector<std::string>& fields) {
    if (fields.size() != show_document_fields || fields[0] != show_document_kind) return 0;
    if (document_open == 0 || !same_file(fields[1], dvi_path)) return 0;
    const int page = page_of(fields[2]);
    // Page 0 passes: the window is raised but its view stays.
    if (page < 0) return 0;
    BringWindowToTop(window);
    // A page beyond the end is ignored, as Goto ignores it.
    if (page >= 1 && page <= page_count && page - 1 != current_page)
        show_place(window, static_cast<int16>(page - 1), x_scroll, 0.0);
    return 1;
}
