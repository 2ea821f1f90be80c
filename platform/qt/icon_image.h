// Icon resources as files a desktop shows, drawn from the same design as the
// window's icon: PNG pictures of any size and an SVG file.
#pragma once

#include <string>

#include "platform/resources.h"

namespace platform {

// Writes the icon as a `size` x `size` PNG file (see icon_picture.h); false
// when the file cannot be written.
bool write_icon_png(const IconResource& icon, int size, const std::string& path);
// The design as an SVG file: one square per ink cell on a white page.
std::string icon_svg(const IconResource& icon);

}  // namespace platform
