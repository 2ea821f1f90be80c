// PNG files of client surfaces, through Qt's image classes.
#include "platform/qt/png.h"

#include <QImage>
#include <QString>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Saves a surface as a PNG file and loads one back, with QImage doing the coding. Writing wraps
// the surface's own pixels, so the size is checked against the pixel count first; reading copies
// them row by row into a new buffer.
constexpr std::size_t pixel_bytes = sizeof(std::uint32_t);

bool has_consistent_size(const Surface& surface) {
    if (surface.width <= 0 || surface.height <= 0) return false;
    // Keeps the bytes of one row within an int: at 4 bytes a pixel the widest row is 536870911
    // pixels.
    if (surface.width > std::numeric_limits<int>::max() / static_cast<int>(pixel_bytes))
        return false;
    // QImage trusts the given size, so a shorter buffer would be read past its end.
    return surface.pixels.size() ==
           static_cast<std::size_t>(surface.width) * static_cast<std::size_t>(surface.height);
}

}  // namespace

bool write_png(const Surface& surface, const std::string& path) {
    if (!has_consistent_size(surface)) return false;
    // Format_RGB32 is 0xffRRGGBB per pixel: the surface's own layout with
    // the top byte ignored, so the pixels are wrapped where they are.
    const QImage image(reinterpret_cast<const uchar*>(surface.pixels.data()), surface.width,
                       surface.height, static_cast<qsizetype>(surface.width) * pixel_bytes,
                       QImage::Format_RGB32);
    return image.save(QString::fromStdString(path), "PNG");
}

bool read_png(const std::string& path, Surface& out) {
    QImage image;
    if (!image.load(QString::fromStdString(path), "PNG")) return false;
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) return false;

    const int width = image.width();
    const int height = image.height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Rows are fetched one at a time from QImage. The mask clears the top byte that
        // Format_RGB32 sets: 0xFF102030 becomes 0x00102030.
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * width + x] = row[x] & 0x00FFFFFFu;
    }
    // Assigned only after the last failure return, which keeps `out` untouched on failure.
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return true;
}

}  // namespace platform
