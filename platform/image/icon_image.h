// Icon resources as pictures of any size: the window's icon and the icon files
// a desktop shows are drawn from the same design.
#pragma once

#include <QImage>
#include <string>

#include "platform/resources.h"

namespace platform {

// Ink dark on white. Sizes that are whole multiples of the design are drawn
// cell by cell; others are drawn at the next multiple up and reduced
// smoothly, so that thin lines stay visible.
QImage icon_image(const IconResource& icon, int size);
// The design as an SVG file: one square per ink cell on a white page.
std::string icon_svg(const IconResource& icon);

}  // namespace platform
