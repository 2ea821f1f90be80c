// The paper a document asks for: the first papersize=W,H special of its
// pages, the way dvips takes it, else US letter. Kept once at open for the
// figures, the printer and the PDF writer alike.
#pragma once

#include <string_view>

#include "dvi/specials/paper_specials.h"

// At open, each papersize special in page order: the first usable one wins.
void note_paper_special(std::string_view text);
void forget_document_paper();
// The paper of the document loaded (letter when no page asks for another, or
// none is loaded).
paper_size document_paper();
