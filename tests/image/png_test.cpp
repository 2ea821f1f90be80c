// PNG files keep every pixel of a surface exactly, in the smallest form that
// can (1-bit grey, a palette, RGB), and bad paths fail cleanly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/png_reader.h"
#include "platform/image/png_writer.h"

namespace {

std::string temporary_path(const char* name) {
    return ::testing::TempDir() + name + std::to_string(getpid()) + ".png";
}

// The IHDR chunk follows the 8-byte signature, its length and its type.
constexpr std::size_t bit_depth_offset = 24;
constexpr std::size_t colour_type_offset = 25;

struct Header {
    int bit_depth = 0;
    int colour_type = 0;
};

Header read_header(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() <= colour_type_offset) return {};
    return {static_cast<unsigned char>(bytes[bit_depth_offset]),
            static_cast<unsigned char>(bytes[colour_type_offset])};
}

// Every one of `colours` colours, at a width that is not a multiple of 8, so
// packed rows end inside a byte.
platform::Surface surface_of(int colours) {
    platform::Surface s;
    s.resize(13, 23, 0);
    for (int i = 0; i < s.width * s.height; ++i) {
        const auto k = static_cast<std::uint32_t>(i * 7 % colours);
        s.set(i % s.width, i / s.width,
              colours == 2 ? (k ? 0xFFFFFFu : 0u) : 0x010203u * k + (k << 24));
    }
    return s;
}

TEST(PngTest, RoundTripKeepsEveryPixelInTheSmallestForm) {
    struct Case {
        const char* name;
        platform::Surface surface;
        Header header;  // PNG colour types: 0 grey, 2 RGB, 3 palette
    };
    platform::Surface blank;
    blank.resize(9, 3, 0xFFFFFF);
    platform::Surface two_colours = surface_of(2);
    for (int y = 0; y < two_colours.height; ++y)
        for (int x = 0; x < two_colours.width; ++x)
            two_colours.set(x, y, two_colours.at(x, y) ? 0xFF0000u : 0x0000FFu);
    // The same drawn on blue paper: a surface still at one bit per pixel.
    platform::Surface compact_two_colours;
    compact_two_colours.resize(two_colours.width, two_colours.height, 0x0000FFu);
    for (int y = 0; y < two_colours.height; ++y)
        for (int x = 0; x < two_colours.width; ++x)
            compact_two_colours.set(x, y, two_colours.at(x, y));
    ASSERT_EQ(compact_two_colours.form(), platform::Surface::Form::two_colours);
    const Case cases[] = {
        {"black and white", surface_of(2), {1, 0}},
        {"blank page", blank, {1, 0}},
        {"two colours", two_colours, {1, 3}},
        {"two colours, compact", compact_two_colours, {1, 3}},
        {"four colours", surface_of(4), {2, 3}},
        {"sixteen colours", surface_of(16), {4, 3}},
        {"256 colours", surface_of(256), {8, 3}},
        {"more than a palette", surface_of(257), {8, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temporary_path("foliovue-round-trip");
        ASSERT_TRUE(platform::write_png(c.surface, path));
        const Header header = read_header(path);
        EXPECT_EQ(header.bit_depth, c.header.bit_depth);
        EXPECT_EQ(header.colour_type, c.header.colour_type);
        platform::Surface back;
        ASSERT_TRUE(platform::read_png(path, back));
        std::remove(path.c_str());
        ASSERT_EQ(back.width, c.surface.width);
        ASSERT_EQ(back.height, c.surface.height);
        const std::vector<std::uint32_t> pixels = c.surface.rgb();
        const std::vector<std::uint32_t> read_back = back.rgb();
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(read_back[i], pixels[i] & 0x00FFFFFFu);
        }
    }
}

TEST(PngTest, FailuresReportFalseAndLeaveTheSurface) {
    platform::Surface surface;
    surface.resize(2, 2, 1);
    surface.height = 3;  // a row more than the surface holds
    EXPECT_FALSE(platform::write_png(surface, temporary_path("foliovue-short")));
    surface.height = 2;
    EXPECT_FALSE(platform::write_png(surface, "/nonexistent/dir/out.png"));
    EXPECT_FALSE(platform::write_png(platform::Surface{}, temporary_path("foliovue-empty")));
    // A device that takes no data: the write fails and nothing is claimed.
    EXPECT_FALSE(platform::write_png(surface, "/dev/full"));

    const std::string not_png = temporary_path("foliovue-not-png");
    std::FILE* f = std::fopen(not_png.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not an image", f);
    std::fclose(f);
    platform::Surface untouched = surface;
    EXPECT_FALSE(platform::read_png(not_png, untouched));
    EXPECT_FALSE(platform::read_png("/nonexistent/in.png", untouched));
    std::remove(not_png.c_str());
    EXPECT_EQ(untouched.rgb(), surface.rgb());
}

}  // namespace
