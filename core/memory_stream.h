// Read-only streams over a copy of a file taken into memory, so that what a
// document shows never depends on the file staying as it was read. They seek
// and read as a file stream does: a position past the end may be set, and
// reading there gives the end of the file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/state.h"

using file_bytes = std::shared_ptr<const std::vector<unsigned char>>;

// The whole of a regular file, or null when it cannot be opened or read.
file_bytes read_whole_file(const char* path);

// A stream over bytes; it keeps them alive until it is closed.
stream open_memory_stream(file_bytes bytes);
