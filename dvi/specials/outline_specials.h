// Reading the bookmarks that hyperref's dvips driver writes as pdfmark
// specials: "ps:SDict begin [/Count -1/Dest (section.1) cvn/Title (...)
// /OUT pdfmark end".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/state.h"

struct outline_mark {
    // How many of the following marks are this one's children (nested in turn);
    // a negative count shows the entry closed.
    int32 count = 0;
    // The named destination, or else a page counted from 1 (0: neither).
    std::string destination;
    int32 page = 0;
    std::string title;  // UTF-8
};

// Empty when the text is not such a bookmark.
std::optional<outline_mark> parse_outline_special(std::string_view text);
