// The room the screens give a window: the box around them all. A window or a
// client surface larger than that would hold memory for pixels nobody sees.
#pragma once

#include <QSize>

namespace platform {

// In logical pixels; empty without screens.
QSize desktop_size();
// In device pixels, at the highest pixel ratio of the screens.
QSize desktop_device_size();

}  // namespace platform
