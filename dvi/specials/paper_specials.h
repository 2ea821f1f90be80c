// The paper a papersize=W,H special asks for, as dvips writes it (LaTeX's
// geometry package with its dvips option, \special{papersize=...}).
#pragma once

#include <optional>
#include <string_view>

// US letter unless a special says otherwise.
struct paper_size {
    double width_inches = 8.5;
    double height_inches = 11.0;
};

// The paper of a special's text, when it is a papersize special with two
// usable lengths ("papersize=210mm,297mm", "papersize=597.5pt,845.0pt").
std::optional<paper_size> paper_of_special(std::string_view special);
