// Icon resources drawn as Qt icons.
#include "platform/qt/icon.h"

#include <QPixmap>

#include "platform/qt/icon_picture.h"

namespace platform {

QIcon make_icon(const IconResource& icon) {
    QIcon result;
    for (int size : {16, 32, 48, 64, 128}) {
        result.addPixmap(QPixmap::fromImage(icon_image(icon, size)));
    }
    return result;
}

}  // namespace platform
