// Page surfaces as images on a printer's paper: one bit per pixel while a
// page is black and white (fast and sharp), else in colour or grey.
#include "platform/qt/page_painting.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <vector>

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

bool is_black_and_white(const Surface& page) {
    const std::uint32_t paper = surface_pixel(GetSysColor(COLOR_WINDOW));
    const auto plain = [paper](std::uint32_t pixel) {
        pixel &= 0x00FFFFFFu;
        return pixel == paper || pixel == 0;
    };
    if (page.form() == Surface::Form::two_colours) {
        for (int bit = 0; bit < 2; ++bit)
            if (page.colour(bit) != Surface::unused_colour && !plain(page.colour(bit)))
                return false;
        return true;
    }
    std::vector<std::uint32_t> row(static_cast<std::size_t>(std::max(page.width, 0)));
    for (int y = 0; y < page.height; ++y) {
        page.convert_row(y, row.data());
        if (!std::all_of(row.begin(), row.end(), plain)) return false;
    }
    return true;
}

QImage printed_image(const Surface& page, bool grey) {
    if (is_black_and_white(page)) return one_bit_image(page);
    QImage image(page.width, page.height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < page.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        page.convert_row(y, row);
        for (int x = 0; x < page.width; ++x) row[x] |= 0xFF000000u;  // opaque, as RGB32 is
    }
    return grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
}

void paint_page(QPainter& painter, QPagedPaintDevice& device, const Surface& page, double dpi,
                bool grey) {
    const double scale = device.logicalDpiX() / dpi;
    const QRectF target(0, 0, page.width * scale, page.height * scale);
    // The paper's corner, not the printable area's: the page keeps its place.
    const QPointF paper_corner =
        -device.pageLayout().paintRectPixels(device.logicalDpiX()).topLeft();
    painter.drawImage(target.translated(paper_corner), printed_image(page, grey));
}

}  // namespace platform
