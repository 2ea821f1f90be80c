// The one case-insensitive comparison of the platform: names of classes,
// resources, profile sections and keys, dialog templates and file patterns
// match without regard to the case of A to Z, whatever the locale.
#pragma once

#include <string>

namespace platform {

inline char fold_case(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string folded(std::string text) {
    for (char& c : text) c = fold_case(c);
    return text;
}

inline bool same_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold_case(a[i]) != fold_case(b[i])) return false;
    return true;
}

}  // namespace platform
