// Folding is Unicode's default case folding, code point by code point; any
// run of white space becomes one blank.
#include "dvi/page_search.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace {

// Called once per unit with the same `out`, so a run of white space that spans units still gives
// one blank, credited to the unit where it began. `chars` and `unit_of` grow together.
void append_folded(folded_text& out, const std::string& utf8, std::size_t unit) {
    int32_t at = 0;
    const auto length = static_cast<int32_t>(utf8.size());
    while (at < length) {
        UChar32 c = 0;
        U8_NEXT(utf8.data(), at, length, c);
        // U8_NEXT gives a negative value for ill-formed bytes; U+FFFD keeps their place in the
        // text.
        if (c < 0) c = 0xFFFD;
        if (u_isUWhiteSpace(c)) {
            if (!out.chars.empty() && out.chars.back() != U' ') {
                out.chars.push_back(U' ');
                out.unit_of.push_back(unit);
            }
            continue;
        }
        // One code point gives one code point, so ß stays ß and does not match "ss".
        out.chars.push_back(static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)));
        out.unit_of.push_back(unit);
    }
}

}  // namespace

folded_text fold_page(const page_text& text) {
    folded_text out;
    for (std::size_t u = 0; u < text.units.size(); ++u) append_folded(out, text.units[u].text, u);
    return out;
}

std::vector<char32_t> fold_query(const std::string& query) {
    folded_text folded;
    append_folded(folded, query, 0);
    // Only the end needs trimming, as append_folded puts no blank first. A query of blanks alone
    // becomes empty, which search_folded never finds.
    std::vector<char32_t>& chars = folded.chars;
    while (!chars.empty() && chars.back() == U' ') chars.pop_back();
    return chars;
}

std::optional<std::size_t> search_folded(const folded_text& text,
                                         const std::vector<char32_t>& query, std::size_t from,
                                         bool backward) {
    const auto& chars = text.chars;
    // Without the size test the subtraction for last_start would wrap.
    if (query.empty() || chars.size() < query.size()) return std::nullopt;
    const auto matches_at = [&](std::size_t at) {
        return std::equal(query.begin(), query.end(), chars.begin() + static_cast<long>(at));
    };
    const std::size_t last_start = chars.size() - query.size();
    if (backward) {
        // With 10 characters and a query of 3, last_start is 7: `from` 20 tries 7 first, `from` 5
        // tries 4, and `from` 0 tries nothing.
        for (std::size_t at = std::min(from, last_start + 1); at-- > 0;)
            if (matches_at(at)) return at;
    } else {
        for (std::size_t at = from; at <= last_start; ++at)
            if (matches_at(at)) return at;
    }
    return std::nullopt;
}

// The binary search needs `unit_of` ascending, as fold_page leaves it. A unit that left no
// characters gives the start of the next one that did, or the size of the text.
std::size_t folded_start(const folded_text& text, std::size_t unit) {
    const auto at = std::lower_bound(text.unit_of.begin(), text.unit_of.end(), unit);
    return static_cast<std::size_t>(at - text.unit_of.begin());
}
