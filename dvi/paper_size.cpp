#include "dvi/paper_size.h"

#include <optional>

namespace {

std::optional<paper_size> paper;  // of the first usable papersize special

}  // namespace

void note_paper_special(std::string_view text) {
    if (!paper) paper = paper_of_special(text);
}

void forget_document_paper() {
    paper.reset();
}

paper_size document_paper() {
    return paper.value_or(paper_size{});
}
