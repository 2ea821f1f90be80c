// Reading through a page's commands without drawing them, for what the
// specials say: each special is handed over with the vertical DVI position
// where it stands.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "core/state.h"

using special_visitor = std::function<void(std::string_view text, int32 v)>;

// From the bop at `bop_offset` to the page's end (eop, the next bop, the end
// of the file, or a command that does not belong in a page).
// Each special is read up to `limit` bytes (special_text_limit unless told).
void scan_page(int32 bop_offset, const special_visitor& visit, std::size_t limit = 0);
