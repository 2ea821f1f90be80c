// Icon resources drawn as Qt icons.
#pragma once

#include <QIcon>

#include "platform/resources.h"

namespace platform {

// Ink dark on white, at the usual icon sizes.
QIcon make_icon(const IconResource& icon);

}  // namespace platform
