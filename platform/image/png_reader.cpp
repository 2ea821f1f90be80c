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
    auto pixel_at = [&bytes](std::size_t index) {
        const png_byte* in = bytes.data() + index * rgb_bytes;
        return static_cast<std::uint32_t>(in[0]) << 16 | static_cast<std::uint32_t>(in[1]) << 8 |
               in[2];
    };
    // Filled with the first pixel, so that a two-colour image keeps the
    // surface's two-colour form.
    out.resize(static_cast<int>(width), static_cast<int>(height), pixel_at(0));
    std::size_t index = 0;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.set(x, y, pixel_at(index++));
    return true;
}

}  // namespace platform
