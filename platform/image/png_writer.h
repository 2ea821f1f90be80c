// PNG files of client surfaces, written with libpng in the smallest form that
// keeps every pixel: 1 bit of grey per pixel for a black-and-white page, a
// palette of 1 to 8 bits for a page of at most 256 colours, 8-bit RGB for any
// other. No alpha, no gamma: the file reads back as exactly these pixels.
#pragma once

#include <string>

#include "platform/gdi.h"

namespace platform {

// False (and no file left behind) when the file cannot be written or the
// surface is empty or inconsistent. The top byte of each pixel is ignored.
bool write_png(const Surface& surface, const std::string& path);

}  // namespace platform
