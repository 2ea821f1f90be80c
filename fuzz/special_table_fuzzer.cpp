// The specials: the input is a run of specials separated by NUL bytes, each
// handed to its family through the table as the pass at open and the page
// interpreter hand them over, and applied in turn to one page's colour state,
// link collection and source marks, with a rule's box after each.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/state.h"
#include "dvi/links.h"
#include "dvi/source_marks.h"
#include "dvi/special_table.h"
#include "dvi/specials/colour_specials.h"
#include "dvi/specials/link_specials.h"
#include "dvi/transforms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    page_colour_state colours;
    forget_page_specials();
    begin_page_transforms();
    begin_page_links(0);
    int16 row = 0;
    std::size_t at = 0;
    while (at <= input.size()) {
        std::size_t end = input.find('\0', at);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view special = input.substr(at, end - at);
        note_special_at_open(special, 0, row);
        act_on_special(special);
        apply_colour_special(special, colours);
        if (!colours.stack.empty()) (void)colours.stack.top();
        const link_special parsed = parse_link_special(special);
        if (parsed.kind == link_special_kind::none && !parsed.value.empty()) std::abort();
        note_link_special(special);
        note_rule_box(static_cast<int16>(row % 700), row, 10, 10);
        row = static_cast<int16>(row + 3);
        at = end + 1;
    }
    end_page_links();
    (void)link_at(5, 5);
    source_mark mark;
    (void)source_mark_for("a.tex", 10, &mark);
    (void)source_mark_at(0, 100, &mark);
    forget_page_specials();
    return 0;
}
