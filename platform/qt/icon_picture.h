// An icon resource as a Qt picture, for the window's icon and the icon files.
#pragma once

#include <QImage>

#include "platform/resources.h"

namespace platform {

// Ink dark on white. Sizes that are whole multiples of the design are drawn
// cell by cell; others are drawn at the next multiple up and reduced
// smoothly, so that thin lines stay visible.
QImage icon_image(const IconResource& icon, int size);

}  // namespace platform
