/*
 * Splits a "src:" special into line number and file name, leaving both outputs untouched when it
 * fails.
 */
#include "dvi/specials/source_specials.h"

#include <charconv>

namespace {

constexpr std::string_view source_prefix = "src:";

}  // namespace

bool parse_source_special(std::string_view text, std::string* file, int* line) {
    if (text.substr(0, source_prefix.size()) != source_prefix) return false;
    text.remove_prefix(source_prefix.size());
    int number = 0;
    // No blank is skipped and reading stops at the first non-digit: "src:12main.tex" gives 12 and
    // "main.tex".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || number <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    *line = number;
    *file = std::string(text);
    return true;
}
