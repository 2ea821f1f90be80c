// The source specials that latex -src-specials writes ("src:LINE FILE").
#pragma once

#include <string>
#include <string_view>

// "src:LINE FILE", "src:LINEFILE" or "src:LINE" (the file of the one before).
bool parse_source_special(std::string_view text, std::string* file, int* line);
