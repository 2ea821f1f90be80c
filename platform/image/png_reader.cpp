#include "platform/image/png_reader.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr png_uint_32 max_side = 1u << 15;  // far beyond any client area
constexpr std::size_t rgb_bytes = 3;

}  // namespace

// libpng's simplified interface turns every colour type and depth into 8-bit
// RGB, and reports errors through its own record rather than a long jump.
bool read_png(const std::string& path, Surface& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    if (image.width == 0 || image.height == 0 || image.width > max_side ||
        image.height > max_side) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    const std::size_t width = image.width;
    const std::size_t height = image.height;
    std::vector<png_byte> bytes(width * height * rgb_bytes);
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint32_t> pixels(width * height);
    const png_byte* in = bytes.data();
    for (std::uint32_t& pixel : pixels) {
        pixel = static_cast<std::uint32_t>(in[0]) << 16 | static_cast<std::uint32_t>(in[1]) << 8 |
                in[2];
        in += rgb_bytes;
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels = std::move(pixels);
    return true;
}

}  // namespace platform
