// Icon resources drawn as Qt icons.
#include "platform/qt/icon.h"

#include <QImage>
#include <QPixmap>
#include <algorithm>

namespace platform {

namespace {

QImage picture(const IconResource& icon) {
    int width = 0;
    for (const std::string& row : icon.rows) width = std::max(width, static_cast<int>(row.size()));
    const int height = static_cast<int>(icon.rows.size());
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y) {
        const std::string& row = icon.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            if (row[static_cast<std::size_t>(x)] == '#') image.setPixel(x, y, qRgb(16, 24, 64));
        }
    }
    return image;
}

}  // namespace

QIcon make_icon(const IconResource& icon) {
    const QImage image = picture(icon);
    QIcon result;
    for (int size : {16, 32, 48, 64, 128}) {
        result.addPixmap(QPixmap::fromImage(
            image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    return result;
}

}  // namespace platform
