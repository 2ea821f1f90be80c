// Reading through a page's commands without drawing them, for what the
// specials say: each special is handed over with the vertical DVI position
// where it stands. Also the reading of a special's bytes and the skipping of
// a font definition, which every reader of pages shares.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/state.h"

using special_visitor = std::function<void(std::string_view text, int32 v)>;

// From the bop at `bop_offset` to the page's end (eop, the next bop, the end
// of the file, or a command that does not belong in a page).
// Each special is read up to `limit` bytes (special_text_limit unless told).
void scan_page(int32 bop_offset, const special_visitor& visit, std::size_t limit = 0);

// How much of a special is kept: more than any colour or link special needs.
constexpr std::size_t special_text_limit = 4096;

// The first bytes of the special of `length` bytes at the current position of
// `dvi_file` (at most `limit`), leaving the file just past the whole special.
std::string read_special(uint32 length, std::size_t limit);

// Moves dvi_file past a font definition whose number has been read.
void skip_font_def();
