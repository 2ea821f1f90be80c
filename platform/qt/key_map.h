// Qt key codes as the platform's virtual keys.
#pragma once

#include "platform/types.h"

namespace platform {

// The virtual key of a Qt key, or 0 when the platform has none for it.
WORD virtual_key(int qt_key);

}  // namespace platform
