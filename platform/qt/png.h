// PNG files of client surfaces: 32-bit RGB pixels, written and read back
// exactly (no colour management, no alpha).
#pragma once

#include <string>

#include "platform/gdi.h"

namespace platform {

// False when the file cannot be written or the surface is empty.
bool write_png(const Surface& surface, const std::string& path);
// False (and `out` untouched) when the file is missing or not an image.
bool read_png(const std::string& path, Surface& out);

}  // namespace platform
