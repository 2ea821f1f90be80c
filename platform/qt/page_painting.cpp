// Page surfaces as one-bit images on a printer's or a PDF file's paper.
#include "platform/qt/page_painting.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace platform {

QImage one_bit_image(const Surface& page) {
    // Black first, white second: the colour table the PDF writer keeps as a
    // lossless one-bit image, and the paper mask's bits as they are.
    QImage image(page.width, page.height, QImage::Format_Mono);
    if (image.isNull()) return image;  // no page, or no memory for it
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    PaperMask mask(page, surface_pixel(GetSysColor(COLOR_WINDOW)));
    for (int y = 0; y < page.height; ++y) mask.row(y, image.scanLine(y));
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
