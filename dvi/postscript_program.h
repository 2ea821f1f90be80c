// The PostScript program of one page's layer, as dvips would write the page
// with its glyphs and rules left out: the prologues, the literal headers,
// @start with the paper and resolution, then bop, the page's specials at
// their places, and eop. After bop and after every special a probe writes
// the transformation in force on the standard error, for the text that the
// program draws itself (see postscript_answers.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One special's code at its place: the position, in pixels from the
// paper's top left corner, is moved to first when at_current_point.
struct placed_code {
    std::uint32_t special = 0;  // its number on the page, from 1
    bool at_current_point = false;
    std::int64_t x = 0, y = 0;
    std::string code;
};

struct page_program {
    std::vector<std::string> prologues;        // texts, in order (tex.pro first)
    std::vector<std::string> literal_headers;  // of "!" specials, in order
    double dots_per_inch = 72;
    double paper_width_bp = 612, paper_height_bp = 792;
    std::int32_t magnification = 1000;
    std::int32_t page_number = 1;  // \count0
    std::int32_t page_ordinal = 1;
    std::string colour_at_start;  // the colour in force as the page begins
    std::vector<placed_code> specials;
};

// The probes' lines: "<tag> <special> a b c d tx ty"; special 0 is after bop.
constexpr const char* probe_tag = "%%FolioVueMatrix";

std::string postscript_of(const page_program& page);
