// Finding a text in a page's text: without regard to case, and across line
// ends (a line end or a run of blanks matches any run of blanks in the text
// looked for).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dvi/page_text.h"

// Text folded for matching, each character with the unit it came from.
struct folded_text {
    std::vector<char32_t> chars;
    std::vector<std::size_t> unit_of;
};

folded_text fold_page(const page_text& text);
// The text looked for, folded, without the blanks at its end.
std::vector<char32_t> fold_query(const std::string& query);
// Where `query` occurs in `text`: the first place at or after `from`, or
// (backward) the last place before `from`.
std::optional<std::size_t> search_folded(const folded_text& text,
                                         const std::vector<char32_t>& query, std::size_t from,
                                         bool backward);
// The first character of unit `unit` (a match's first unit) in the folded text.
std::size_t folded_start(const folded_text& text, std::size_t unit);
