// A font path checked before it is used.
#pragma once

#include <cstddef>

// Makes a font path end in "/" (when there is room) and says so clearly when
// it names no directory; false then. An empty path passes.
bool check_font_path(char* path, std::size_t size);
