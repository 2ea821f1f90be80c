// Icon pictures drawn cell by cell from an icon resource, and its SVG form.
#include "platform/qt/icon_image.h"

#include <QString>
#include <algorithm>

#include "platform/qt/icon_picture.h"

namespace platform {

namespace {

// Draws an icon resource, given as rows of text in which '#' marks ink, as a square picture or as
// SVG text. Both forms take their side from design_size and their cells from is_ink, so they show
// the same design. For a picture, icon_image has cells draw at a whole scale and then reduces the
// result if needed.
constexpr QRgb ink = qRgb(16, 24, 64);
constexpr QRgb paper = qRgb(255, 255, 255);
// The same colour as ink, in hexadecimal: 16, 24, 64 is 10, 18, 40. The two must change together.
constexpr const char* ink_colour = "#101840";

// The larger of the row count and the longest row: 3 rows of up to 5 characters give 5. An empty
// icon gives 1, which keeps icon_image from dividing by zero.
int design_size(const IconResource& icon) {
    int size = static_cast<int>(icon.rows.size());
    for (const std::string& row : icon.rows) size = std::max(size, static_cast<int>(row.size()));
    return std::max(size, 1);
}

// Short and missing rows read as paper, so callers may ask for any cell of the square; x and y
// must not be negative.
bool is_ink(const IconResource& icon, int x, int y) {
    if (y >= static_cast<int>(icon.rows.size())) return false;
    const std::string& row = icon.rows[static_cast<std::size_t>(y)];
    return x < static_cast<int>(row.size()) && row[static_cast<std::size_t>(x)] == '#';
}

QImage cells(const IconResource& icon, int scale) {
    const int design = design_size(icon);
    QImage image(design * scale, design * scale, QImage::Format_ARGB32);
    image.fill(paper);
    for (int y = 0; y < design; ++y) {
        for (int x = 0; x < design; ++x) {
            if (!is_ink(icon, x, y)) continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx)
                    image.setPixel(x * scale + dx, y * scale + dy, ink);
            }
        }
    }
    return image;
}

}  // namespace

QImage icon_image(const IconResource& icon, int size) {
    size = std::max(size, 1);
    const int design = design_size(icon);
    // Rounds up, so the drawing is never smaller than asked. For a design of 32, size 48 gives
    // scale 2 and a 64 pixel drawing to reduce, while size 64 fits exactly.
    const int scale = (size + design - 1) / design;
    const QImage drawn = cells(icon, scale);
    if (drawn.width() == size) return drawn;
    return drawn.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool write_icon_png(const IconResource& icon, int size, const std::string& path) {
    return icon_image(icon, size).save(QString::fromStdString(path), "PNG");
}

std::string icon_svg(const IconResource& icon) {
    const std::string side = std::to_string(design_size(icon));
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
        "\" shape-rendering=\"crispEdges\">\n"
        "<rect width=\"" +
        side + "\" height=\"" + side +
        "\" fill=\"#ffffff\"/>\n"
        "<path fill=\"" +
        ink_colour + "\" d=\"";
    // One rectangle per run of ink in a row.
    for (int y = 0; y < static_cast<int>(icon.rows.size()); ++y) {
        const int width = static_cast<int>(icon.rows[static_cast<std::size_t>(y)].size());
        for (int x = 0; x < width;) {
            if (!is_ink(icon, x, y)) {
                ++x;
                continue;
            }
            // Finds the end of the run, one past its last ink cell. A first row "##.#" yields "M0
            // 0h2v1h-2z" and "M3 0h1v1h-1z".
            int end = x;
            while (end < width && is_ink(icon, end, y)) ++end;
            svg += "M" + std::to_string(x) + " " + std::to_string(y) + "h" +
                   std::to_string(end - x) + "v1h-" + std::to_string(end - x) + "z";
            x = end;
        }
    }
    svg += "\"/>\n</svg>\n";
    return svg;
}

}  // namespace platform
