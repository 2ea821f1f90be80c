// Reading a PNG file of any kind back into a surface of 0x00RRGGBB pixels,
// for comparing pages with stored images.
#pragma once

#include <string>

#include "platform/gdi.h"

namespace platform {

// False (and `out` untouched) when the file is missing or not a PNG image.
bool read_png(const std::string& path, Surface& out);

}  // namespace platform
