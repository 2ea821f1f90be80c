#include "dvi/paper_size.h"

#include <optional>

#include "core/state.h"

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
    if (document_open == 0 || dvi_file == nullptr) return {};
    return paper.value_or(paper_size{});
}
