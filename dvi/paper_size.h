// The paper a document asks for: the first papersize=W,H special of its
// pages, else US letter.
#pragma once

#include "dvi/specials/paper_specials.h"

// The paper of the open document (letter when no page asks for another).
paper_size document_paper();
