#include "platform/image/png_writer.h"

#include <png.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <sys/stat.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

constexpr std::uint32_t rgb_mask = 0x00FFFFFFu;
constexpr std::size_t palette_limit = 256;
// PNG allows at most 2^31 - 1 pixels in either direction; a surface is far
// smaller, but a row of RGB bytes must also fit an int.
constexpr int max_width = std::numeric_limits<int>::max() / 4;

// Measured on 800 x 1100 pages at 100 and 300 dpi (1-bit rows of 100 bytes):
// no row filter writes the smallest files at the least time (the filters
// predict nothing in text), and deflate's run-length strategy takes about
// 1 ms on a dense page, 40% less than its fastest levels, for files 1 to 4%
// larger there (twice as large, but still under 10 kB, on a sparse page);
// the default level takes two to three times as long, level 9 ten times.
constexpr int deflate_strategy = Z_RLE;

struct Encoding {
    int colour_type = PNG_COLOR_TYPE_GRAY;
    int bit_depth = 1;
    std::vector<png_color> palette;  // for PNG_COLOR_TYPE_PALETTE
    std::size_t row_bytes = 0;
    std::vector<png_byte> rows;  // every row, packed, one after another
};

bool has_consistent_size(const Surface& surface) {
    if (surface.width <= 0 || surface.height <= 0 || surface.width > max_width) return false;
    return surface.consistent();
}

// A surface's pixels as 0x00RRGGBB values, for the forms a surface of more
// than black and white is written in.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// The colours of the surface in order of appearance, or false when there are
// more than a palette holds.
bool collect_palette(const Pixels& surface, std::vector<std::uint32_t>& colours) {
    colours.clear();
    std::uint32_t last = 0;
    bool have_last = false;
    for (const std::uint32_t pixel : surface.pixels) {
        const std::uint32_t rgb = pixel & rgb_mask;
        if (have_last && rgb == last) continue;
        bool known = false;
        for (const std::uint32_t c : colours) {
            if (c == rgb) {
                known = true;
                break;
            }
        }
        if (!known) {
            if (colours.size() == palette_limit) return false;
            colours.push_back(rgb);
        }
        last = rgb;
        have_last = true;
    }
    return true;
}

int depth_for(std::size_t colours) {
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    if (colours <= 16) return 4;
    return 8;
}

std::size_t packed_row_bytes(int width, int bit_depth) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bit_depth) + 7) / 8;
}

// Eight pixels of a black-and-white row as one PNG byte, the leftmost in bit
// 7, from bit 0 of each (white has it, black not). For an RGB value v,
// (v + 1) & other_colour is 0 exactly for black and white: `others` gets a
// bit set by any other colour.
constexpr std::uint32_t other_colour = 0xFFFFFEu;

#if defined(__SSE2__)
// Four pixels at a time: bit 0 moved to the sign bit makes a mask of four
// bits with the leftmost pixel in bit 0, so each half is reversed.
constexpr std::array<std::uint8_t, 16> reversed_nibble = {0, 8, 4, 12, 2, 10, 6, 14,
                                                          1, 9, 5, 13, 3, 11, 7, 15};

inline std::uint32_t pack_eight(const std::uint32_t* pixel, std::uint32_t& others) {
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(rgb_mask));
    const __m128i one = _mm_set1_epi32(1);
    const __m128i other = _mm_set1_epi32(static_cast<int>(other_colour));
    const auto* lanes = reinterpret_cast<const __m128i*>(pixel);
    const __m128i left = _mm_and_si128(_mm_loadu_si128(lanes), rgb);
    const __m128i right = _mm_and_si128(_mm_loadu_si128(lanes + 1), rgb);
    const __m128i odd = _mm_or_si128(_mm_and_si128(_mm_add_epi32(left, one), other),
                                     _mm_and_si128(_mm_add_epi32(right, one), other));
    constexpr int all_lanes_zero = 0xFFFF;
    others |= static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi32(odd, _mm_setzero_si128())) ^ all_lanes_zero);
    const int high = _mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(left, 31)));
    const int low = _mm_movemask_ps(_mm_castsi128_ps(_mm_slli_epi32(right, 31)));
    return static_cast<std::uint32_t>(reversed_nibble[high] << 4 | reversed_nibble[low]);
}
#else
inline std::uint32_t pack_eight(const std::uint32_t* pixel, std::uint32_t& others) {
    std::uint32_t byte = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const std::uint32_t rgb = pixel[bit] & rgb_mask;
        others |= (rgb + 1) & other_colour;
        byte = byte << 1 | (rgb & 1u);
    }
    return byte;
}
#endif

// Grey of 1 bit: a set bit is white, leftmost pixel in the top bit. False,
// and the rows left half made, when the surface has any other colour.
bool pack_black_and_white(const Pixels& surface, Encoding& e) {
    e.colour_type = PNG_COLOR_TYPE_GRAY;
    e.bit_depth = 1;
    e.row_bytes = packed_row_bytes(surface.width, 1);
    e.rows.assign(e.row_bytes * static_cast<std::size_t>(surface.height), 0);
    const std::uint32_t* pixel = surface.pixels.data();
    const int whole_bytes = surface.width / 8;
    for (int y = 0; y < surface.height; ++y) {
        png_byte* out = e.rows.data() + e.row_bytes * static_cast<std::size_t>(y);
        std::uint32_t others = 0;
        for (int k = 0; k < whole_bytes; ++k, pixel += 8)
            out[k] = static_cast<png_byte>(pack_eight(pixel, others));
        for (int x = whole_bytes * 8; x < surface.width; ++x, ++pixel) {
            const std::uint32_t rgb = *pixel & rgb_mask;
            others |= (rgb + 1) & other_colour;
            out[x >> 3] |= static_cast<png_byte>((rgb & 1u) << (7 - (x & 7)));
        }
        if (others != 0) return false;
    }
    return true;
}

void pack_palette(const Pixels& surface, const std::vector<std::uint32_t>& colours, Encoding& e) {
    e.colour_type = PNG_COLOR_TYPE_PALETTE;
    e.bit_depth = depth_for(colours.size());
    for (const std::uint32_t c : colours) {
        e.palette.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                             static_cast<png_byte>(c)});
    }
    e.row_bytes = packed_row_bytes(surface.width, e.bit_depth);
    e.rows.assign(e.row_bytes * static_cast<std::size_t>(surface.height), 0);
    const int per_byte = 8 / e.bit_depth;
    const std::uint32_t* pixel = surface.pixels.data();
    std::uint32_t last = colours[0];
    unsigned last_index = 0;
    for (int y = 0; y < surface.height; ++y) {
        png_byte* out = e.rows.data() + e.row_bytes * static_cast<std::size_t>(y);
        for (int x = 0; x < surface.width; ++x, ++pixel) {
            const std::uint32_t rgb = *pixel & rgb_mask;
            if (rgb != last) {
                last_index = 0;
                while (colours[last_index] != rgb) ++last_index;
                last = rgb;
            }
            const int shift = 8 - e.bit_depth * (x % per_byte + 1);
            out[x / per_byte] |= static_cast<png_byte>(last_index << shift);
        }
    }
}

void pack_rgb(const Pixels& surface, Encoding& e) {
    e.colour_type = PNG_COLOR_TYPE_RGB;
    e.bit_depth = 8;
    e.row_bytes = static_cast<std::size_t>(surface.width) * 3;
    e.rows.resize(e.row_bytes * static_cast<std::size_t>(surface.height));
    png_byte* out = e.rows.data();
    for (const std::uint32_t pixel : surface.pixels) {
        *out++ = static_cast<png_byte>(pixel >> 16);
        *out++ = static_cast<png_byte>(pixel >> 8);
        *out++ = static_cast<png_byte>(pixel);
    }
}

// A two-colour surface of black and white (or of one of them) holds its
// rows in the 1-bit grey layout already: white in 1 bits, black in 0 bits.
bool copy_black_and_white(const Surface& surface, Encoding& e) {
    using Form = Surface::Form;
    const std::uint32_t zero = surface.colour(0);
    const std::uint32_t one = surface.colour(1);
    if (surface.form() != Form::two_colours || (zero != Surface::unused_colour && zero != 0u) ||
        (one != Surface::unused_colour && one != rgb_mask))
        return false;
    e.colour_type = PNG_COLOR_TYPE_GRAY;
    e.bit_depth = 1;
    e.row_bytes = packed_row_bytes(surface.width, 1);
    e.rows.resize(e.row_bytes * static_cast<std::size_t>(surface.height));
    for (int y = 0; y < surface.height; ++y) {
        std::memcpy(e.rows.data() + e.row_bytes * static_cast<std::size_t>(y), surface.bit_row(y),
                    e.row_bytes);
    }
    return true;
}

Encoding encode(const Surface& surface) {
    Encoding e;
    if (copy_black_and_white(surface, e)) return e;
    const Pixels pixels{surface.width, surface.height, surface.rgb()};
    if (pack_black_and_white(pixels, e)) return e;
    e = Encoding{};
    std::vector<std::uint32_t> colours;
    if (collect_palette(pixels, colours))
        pack_palette(pixels, colours, e);
    else
        pack_rgb(pixels, e);
    return e;
}

// libpng reports errors by a long jump back here, so this frame holds nothing
// that needs destroying: the rows and the palette belong to the caller.
bool write_file(std::FILE* file, png_uint_32 width, png_uint_32 height, const Encoding& e,
                png_bytep* row_pointers) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(png, deflate_strategy);
    png_set_IHDR(png, info, width, height, e.bit_depth, e.colour_type, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (e.colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, e.palette.data(), static_cast<int>(e.palette.size()));
    }
    png_write_info(png, info);
    png_write_image(png, row_pointers);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const Surface& surface, const std::string& path) {
    if (!has_consistent_size(surface)) return false;
    const Encoding e = encode(surface);
    std::vector<png_bytep> row_pointers(static_cast<std::size_t>(surface.height));
    for (std::size_t y = 0; y < row_pointers.size(); ++y) {
        // libpng takes the rows as non-const but only reads them when writing.
        row_pointers[y] = const_cast<png_bytep>(e.rows.data() + y * e.row_bytes);
    }
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (file == nullptr) return false;
    bool written = write_file(file, static_cast<png_uint_32>(surface.width),
                              static_cast<png_uint_32>(surface.height), e, row_pointers.data());
    if (std::fclose(file) != 0) written = false;
    // A half-written image is worse than none; a device is not ours to remove.
    struct stat status;
    if (!written && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
        std::remove(path.c_str());
    return written;
}

}  // namespace platform
