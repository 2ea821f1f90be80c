/*
 * Keeps the source positions found in specials in one list and searches it by file and line or by
 * page and height. Marks must be noted in reading order, since a mark without a file takes the
 * last name noted and source_mark_at stops early. Both searches copy the mark out and leave *mark
 * untouched when they return false.
 */
#include "dvi/source_marks.h"

#include <vector>

#include "dvi/specials/source_specials.h"

namespace {

std::vector<source_mark> marks;  // in page order
std::string last_file;           // the file a mark without one belongs to

// Names as the editor gives them (often absolute) and as TeX wrote them
// (often relative) are the same file when one ends in the other.
bool same_source(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const std::string& longer = a.size() > b.size() ? a : b;
    const std::string& shorter = a.size() > b.size() ? b : a;
    // Equal lengths stop here, which keeps the index of the slash from wrapping below zero. The
    // slash makes /t/ab.tex match ab.tex but not b.tex.
    return longer.size() > shorter.size() &&
           longer.compare(longer.size() - shorter.size(), shorter.size(), shorter) == 0 &&
           longer[longer.size() - shorter.size() - 1] == '/';
}

}  // namespace

void note_source_special(std::string_view special, int page, int32 v) {
    std::string file;
    int line = 0;
    if (!parse_source_special(special, &file, &line)) return;
    if (file.empty()) file = last_file;
    last_file = file;
    marks.push_back({page, v, file, line});
}

void forget_source_marks() {
    marks.clear();
    last_file.clear();
}

bool have_source_marks() {
    return !marks.empty();
}

bool source_mark_for(const std::string& file, int line, source_mark* mark) {
    const source_mark* before = nullptr;
    const source_mark* after = nullptr;
    for (const source_mark& m : marks) {
        if (!same_source(m.file, file)) continue;
        if (m.line <= line && (before == nullptr || m.line > before->line)) before = &m;
        if (m.line > line && (after == nullptr || m.line < after->line)) after = &m;
    }
    const source_mark* found = before != nullptr ? before : after;
    if (found == nullptr) return false;
    *mark = *found;
    return true;
}

bool source_mark_at(int page, int32 v, source_mark* mark) {
    const source_mark* found = nullptr;
    for (const source_mark& m : marks) {
        if (m.page != page) continue;
        // The page's first mark is taken at any height: with marks at 100 and 300, both 50 and 200
        // give the one at 100.
        if (found == nullptr || m.v <= v) found = &m;
        if (m.v > v) break;
    }
    if (found == nullptr) return false;
    *mark = *found;
    return true;
}
