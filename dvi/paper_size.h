// The paper a document asks for: the first papersize=W,H special of its
// pages, as dvips writes it (LaTeX's geometry package with its dvips option,
// \special{papersize=...}), else US letter.
#pragma once

#include <optional>
#include <string_view>

struct paper_size {
    double width_inches = 8.5;
    double height_inches = 11.0;
};

// The paper of a special's text, when it is a papersize special with two
// usable lengths ("papersize=210mm,297mm", "papersize=597.5pt,845.0pt").
std::optional<paper_size> paper_of_special(std::string_view special);

// The paper of the open document (letter when no page asks for another).
paper_size document_paper();
