// Page surfaces as one-bit images on a printer's or a PDF file's paper.
#include "platform/qt/page_painting.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace platform {

QImage one_bit_image(const Surface& page) {
    // Black first, white second: the colour table the PDF writer keeps as a
    // lossless one-bit image.
    QImage image(page.width, page.height, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);
    const std::uint32_t paper = surface_pixel(GetSysColor(COLOR_WINDOW));
    for (int y = 0; y < page.height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < page.width; ++x) {
            if (page.at(x, y) != paper) row[x >> 3] &= static_cast<uchar>(~(0x80 >> (x & 7)));
        }
    }
    return image;
}

void paint_page(QPainter& painter, QPagedPaintDevice& device, const Surface& page, double dpi) {
    const double scale = device.logicalDpiX() / dpi;
    const QRectF target(0, 0, page.width * scale, page.height * scale);
    // The paper's corner, not the printable area's: the page keeps its place.
    const QPointF paper_corner =
        -device.pageLayout().paintRectPixels(device.logicalDpiX()).topLeft();
    painter.drawImage(target.translated(paper_corner), one_bit_image(page));
}

}  // namespace platform
