// hyperref writes every bookmark at the start of the document, a parent
// before its children, each with the number of its children: the levels
// follow from a stack of the children still to come at each depth.
#include "dvi/outline.h"

#include <cstdint>
#include <cstdlib>

#include "dvi/links.h"
#include "dvi/specials/outline_specials.h"

namespace {

// Deeper bookmarks stay at this level; more of them are dropped.
constexpr std::size_t max_outline_depth = 32;
constexpr std::size_t max_outline_entries = 100000;

struct noted_mark {
    int level;
    outline_mark mark;
};

std::vector<noted_mark> marks;
std::vector<int64_t> children_left;  // at each open depth

}  // namespace

void note_outline_special(std::string_view special) {
    std::optional<outline_mark> mark = parse_outline_special(special);
    if (!mark || marks.size() >= max_outline_entries) return;
    const int level = static_cast<int>(children_left.size()) + 1;
    if (!children_left.empty()) --children_left.back();
    const int64_t children = std::llabs(static_cast<int64_t>(mark->count));
    if (children > 0 && children_left.size() < max_outline_depth) children_left.push_back(children);
    while (!children_left.empty() && children_left.back() <= 0) children_left.pop_back();
    marks.push_back({level, std::move(*mark)});
}

void forget_outline() {
    marks.clear();
    children_left.clear();
}

std::vector<outline_entry> document_outline() {
    std::vector<outline_entry> entries;
    entries.reserve(marks.size());
    for (const noted_mark& noted : marks) {
        outline_entry entry;
        entry.level = noted.level;
        entry.open = noted.mark.count >= 0;
        entry.title = noted.mark.title;
        link_target target;
        if (!noted.mark.destination.empty()) {
            if (find_link_target(noted.mark.destination, &target)) {
                entry.page = target.page;
                entry.v = target.v;
            }
        } else if (noted.mark.page >= 1 && noted.mark.page <= page_count) {
            entry.page = noted.mark.page - 1;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
