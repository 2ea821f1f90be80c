/*
 * Turns the text of a page list into ranges, the ranges into page numbers once the page count is
 * known, and an output pattern into file names. Parsing needs no document: an open end is kept as
 * 0 until resolve_pages puts the page count in its place. That function checks and counts the
 * whole list before it stores a single page. No state is kept between calls.
 */
#include "apps/render/page_list.h"

#include <cctype>
#include <cstddef>

namespace batch {

namespace {

// Far beyond any document's page count, and small enough that no sum of two
// overflows.
constexpr int max_page_number = 1000000;
constexpr int max_digits = 9;
// Pages one run writes at most: a few megabytes of list, where repeats of
// "all" could otherwise ask for billions.
constexpr long long max_listed_pages = 1000000;

// Reads digits from `at` and leaves `at` on the first character after them. No digit at all, or a
// value above max_page_number, gives false with `value` untouched; the test after each digit also
// keeps n far from overflow.
bool read_number(const std::string& text, std::size_t& at, int& value) {
    const std::size_t start = at;
    long long n = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        n = n * 10 + (text[at] - '0');
        if (n > max_page_number) return false;
        ++at;
    }
    if (at == start) return false;
    value = static_cast<int>(n);
    return true;
}

bool parse_range(const std::string& item, PageRange& range) {
    if (item == "all") {
        range = {1, 0};
        return true;
    }
    std::size_t at = 0;
    if (!read_number(item, at, range.first) || range.first < 1) return false;
    range.last = range.first;
    if (at == item.size()) return true;
    if (item[at++] != '-') return false;
    // An open end: "7-" gives {7, 0}. A typed "7-0" cannot be mistaken for it, since the last test
    // refuses an end below the start.
    if (at == item.size()) {
        range.last = 0;
        return true;
    }
    if (!read_number(item, at, range.last) || at != item.size()) return false;
    return range.last >= range.first;
}

}  // namespace

bool parse_page_list(const std::string& text, PageList& list, std::string& error) {
    list.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        PageRange range;
        // An empty item is refused too, so "", "3," and "3,,5" all fail. `list` then still holds
        // the ranges before the bad one.
        if (!parse_range(item, range)) {
            error = "'" + item + "' in the page list '" + text +
                    "' is none of N, N-M (M at least N), N- and all";
            return false;
        }
        list.push_back(range);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

bool resolve_pages(const PageList& list, int page_count, std::vector<int>& pages,
                   std::string& error) {
    pages.clear();
    long long listed = 0;
    for (const PageRange& range : list) {
        const int last = range.last == 0 ? page_count : range.last;
        // The start is tested first: in 5 pages "7-", whose end becomes 5, is reported as page 7,
        // and "3-9" as page 9. Past this test last is at least first, so the count below is
        // positive.
        const int beyond = range.first > page_count ? range.first : last > page_count ? last : 0;
        if (beyond != 0) {
            error = "page " + std::to_string(beyond) + " is beyond the end of the document (" +
                    std::to_string(page_count) + (page_count == 1 ? " page)" : " pages)");
            return false;
        }
        listed += last - range.first + 1;
    }
    if (listed > max_listed_pages) {
        error = "the page list names more than " + std::to_string(max_listed_pages) + " pages";
        return false;
    }
    pages.reserve(static_cast<std::size_t>(listed));
    for (const PageRange& range : list) {
        const int last = range.last == 0 ? page_count : range.last;
        for (int page = range.first; page <= last; ++page) pages.push_back(page);
    }
    return true;
}

bool parse_output_pattern(const std::string& text, OutputPattern& pattern, std::string& error) {
    pattern = OutputPattern{};
    std::string* part = &pattern.before;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            *part += text[at];
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '%') {
            *part += '%';
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        int digits = 0;
        if (end < text.size() && text[end] == '0') {
            ++end;
            // -1 marks a bad width: "%0d" has none, and "%010d" is above max_digits.
            if (!read_number(text, end, digits) || digits > max_digits) digits = -1;
        }
        if (digits < 0 || end >= text.size() || text[end] != 'd' || pattern.numbered) {
            error = "the output name '" + text +
                    "' may hold one %d or %0Nd for the page number, and %% for a percent sign";
            return false;
        }
        pattern.numbered = true;
        pattern.digits = digits;
        part = &pattern.after;
        // Stands on the 'd', which the loop then steps over: "p%03d.png" gives "p", 3 digits and
        // ".png".
        at = end;
    }
    return true;
}

std::string output_name(const OutputPattern& pattern, int page) {
    if (!pattern.numbered) return pattern.before;
    std::string number = std::to_string(page);
    // Pads but never cuts: with 3 digits page 7 becomes 007, and page 1234 stays 1234.
    if (static_cast<int>(number.size()) < pattern.digits)
        number.insert(0, static_cast<std::size_t>(pattern.digits) - number.size(), '0');
    return pattern.before + number + pattern.after;
}

}  // namespace batch
