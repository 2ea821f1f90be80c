/*
 * Offers a prefix test that ignores case and a copy for messages, cut to 60 bytes with unprintable
 * ones shown as "?".
 */
#include "dvi/specials/special_text.h"

#include <cctype>

namespace {

constexpr std::size_t quoted_special_length = 60;

}  // namespace

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // tolower needs unsigned char values, as a plain char may be negative.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string quoted_special(std::string_view text) {
    std::string out;
    for (char ch : text.substr(0, quoted_special_length)) out += ch >= ' ' && ch <= '~' ? ch : '?';
    return out;
}
