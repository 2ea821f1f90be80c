// Find's matching on a page's text, without a window: case folded, any run
// of blanks or a line end matching any run of blanks, forward from a place or
// backward before it, and each match traced back to its units.
#include "dvi/page_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Units as the page text assembles them: words, word gaps and line ends.
page_text text_of(const std::vector<std::string>& units) {
    page_text text;
    for (const std::string& u : units) text.units.push_back(text_unit{u, 0, 0});
    return text;
}

TEST(PageSearchTest, MatchesFoldedTextAcrossBlanksAndLineEnds) {
    const page_text text =
        text_of({"The", " ", "Quick", "\n", "BROWN", " ", "fox", " ", "quick", " ", "Größe"});
    const folded_text folded = fold_page(text);
    struct {
        std::string query;
        std::size_t from;
        bool backward;
        std::optional<std::size_t> first_unit, last_unit;  // none: no match
    } cases[] = {
        {"quick", 0, false, 2, 2},
        {"quick brown", 0, false, 2, 4},   // across the line end
        {"QUICK   Brown  ", 0, false, 2, 4},  // blanks run together, trailing ones dropped
        {"quick", 5, false, 8, 8},         // from after the first
        {"quick", folded.chars.size(), true, 8, 8},  // backward: the last one
        {"quick", 8, true, 2, 2},          // backward from before the second
        {"GRÖSSE", 0, false, std::nullopt, std::nullopt},  // simple folding: ß stays ß
        {"größe", 0, false, 10, 10},
        {"slow", 0, false, std::nullopt, std::nullopt},
        {"   ", 0, false, std::nullopt, std::nullopt},  // nothing to look for
    };
    for (const auto& c : cases) {
        const std::vector<char32_t> query = fold_query(c.query);
        const std::optional<std::size_t> at = search_folded(folded, query, c.from, c.backward);
        ASSERT_EQ(at.has_value(), c.first_unit.has_value()) << c.query << " from " << c.from;
        if (!at) continue;
        EXPECT_EQ(folded.unit_of[*at], *c.first_unit) << c.query;
        EXPECT_EQ(folded.unit_of[*at + query.size() - 1], *c.last_unit) << c.query;
        EXPECT_EQ(folded_start(folded, *c.first_unit), *at) << c.query;
    }
}

TEST(PageSearchTest, TextShorterThanTheQueryAndAnEmptyPageHaveNoMatch) {
    const std::vector<char32_t> query = fold_query("longer");
    EXPECT_FALSE(search_folded(fold_page(text_of({"long"})), query, 0, false));
    EXPECT_FALSE(search_folded(fold_page(text_of({})), query, 0, true));
}

}  // namespace
