/*
 * Turns the text of a papersize special into a width and height in inches, or into nothing when a
 * part of it is unusable. The text is split at its first comma, and each half is read as a number,
 * an optional "true" and a unit name, then divided by that unit's count per inch. Both halves must
 * succeed, so a caller never gets half a paper.
 */
#include "dvi/specials/paper_specials.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

// No paper beyond this, nor a sliver below the other: the length is a mistake.
constexpr double largest_inches = 200.0;
constexpr double smallest_inches = 0.1;

struct unit {
    const char* name;
    double per_inch;
};
// How many of each unit make an inch: 1157 dd are 1238 pt, so an inch holds 72.27 * 1157 / 1238,
// about 67.54 dd.
constexpr unit units[] = {
    {"in", 1.0},
    {"cm", 2.54},
    {"mm", 25.4},
    {"pt", 72.27},
    {"bp", 72.0},
    {"pc", 72.27 / 12},
    {"dd", 72.27 * 1157 / 1238},
    {"cc", 72.27 * 1157 / 1238 / 12},
    {"sp", 72.27 * 65536},
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// "8.5in", "210 mm", "597.50787truept": a number and a TeX unit.
std::optional<double> inches_of(std::string_view length) {
    length = trimmed(length);
    std::size_t digits = 0;
    bool point = false;
    // No sign is taken, so "-5in" leaves the number empty and is refused.
    while (digits < length.size() && (std::isdigit(static_cast<unsigned char>(length[digits])) ||
                                      (length[digits] == '.' && !point))) {
        point = point || length[digits] == '.';
        ++digits;
    }
    const std::string number(length.substr(0, digits));
    if (number.empty() || number == ".") return std::nullopt;
    const double value = std::strtod(number.c_str(), nullptr);
    std::string_view name = trimmed(length.substr(digits));
    if (name.starts_with("true")) name = trimmed(name.substr(4));
    for (const unit& u : units) {
        if (name == u.name) {
            // "210mm" gives 210 / 25.4, about 8.27 inches. A zero length falls to the lower limit.
            const double inches = value / u.per_inch;
            if (inches < smallest_inches || inches > largest_inches) return std::nullopt;
            return inches;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<paper_size> paper_of_special(std::string_view special) {
    special = trimmed(special);
    constexpr std::string_view key = "papersize=";
    if (!special.starts_with(key)) return std::nullopt;
    special.remove_prefix(key.size());
    const std::size_t comma = special.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<double> width = inches_of(special.substr(0, comma));
    const std::optional<double> height = inches_of(special.substr(comma + 1));
    if (!width || !height) return std::nullopt;
    return paper_size{*width, *height};
}
