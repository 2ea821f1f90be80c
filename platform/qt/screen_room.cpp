/*
 * Measures the box around all screens afresh on each call, in logical pixels or scaled to device
 * pixels.
 */
#include "platform/qt/screen_room.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

QRect all_screens() {
    QRect box;
    for (const QScreen* screen : QGuiApplication::screens()) box = box.united(screen->geometry());
    return box;
}

}  // namespace

QSize desktop_size() {
    return all_screens().size();
}

QSize desktop_device_size() {
    // Starts at 1.0, so a lower ratio never shrinks the result; a 1920 by 1080 box at 1.25 gives
    // 2400 by 1350.
    double ratio = 1.0;
    for (const QScreen* screen : QGuiApplication::screens())
        ratio = std::max(ratio, screen->devicePixelRatio());
    const QSize size = desktop_size();
    return QSize(static_cast<int>(std::lround(size.width() * ratio)),
                 static_cast<int>(std::lround(size.height() * ratio)));
}

}  // namespace platform
