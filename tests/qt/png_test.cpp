// PNG files keep every pixel of a surface exactly, and bad paths fail cleanly.
#include "platform/qt/png.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// The process id in the name keeps two test programs running at once from writing the same file.
std::string temporary_path(const char* name) {
    return ::testing::TempDir() + name + std::to_string(getpid()) + ".png";
}

// The surface's top byte is not stored: 0xAB000001 goes in and 0x00000001 must come back.
TEST(PngTest, RoundTripKeepsEveryPixelAndIgnoresTheTopByte) {
    platform::Surface surface;
    surface.width = 5;
    surface.height = 3;
    surface.pixels = {0x000000,   0xFFFFFF,   0xFF0000, 0x00FF00, 0x0000FF,  //
                      0x123456,   0xFEDCBA,   0x010203, 0x808080, 0x7F7F7F,  //
                      0xAB000001, 0x00FFFFFE, 0xC0C0C0, 0x000100, 0x010000};
    const std::string path = temporary_path("foliovue-round-trip");
    ASSERT_TRUE(platform::write_png(surface, path));

    platform::Surface back;
    ASSERT_TRUE(platform::read_png(path, back));
    std::remove(path.c_str());
    ASSERT_EQ(back.width, 5);
    ASSERT_EQ(back.height, 3);
    for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
        SCOPED_TRACE(i);
        // The mask is applied to the expected side only, so the reader must itself leave the top
        // byte zero.
        EXPECT_EQ(back.pixels[i], surface.pixels[i] & 0x00FFFFFFu);
    }
}

TEST(PngTest, FailuresReportFalseAndLeaveTheSurface) {
    platform::Surface surface;
    surface.width = 2;
    surface.height = 2;
    // A 2 x 2 surface needs four pixels, so the writer has to compare the vector's size with width
    // times height.
    surface.pixels = {1, 2, 3};  // one pixel short
    EXPECT_FALSE(platform::write_png(surface, temporary_path("foliovue-short")));
    // With the fourth pixel the surface is complete, which leaves the missing folder as the only
    // reason for the next write to fail.
    surface.pixels.push_back(4);
    EXPECT_FALSE(platform::write_png(surface, "/nonexistent/dir/out.png"));
    EXPECT_FALSE(platform::write_png(platform::Surface{}, temporary_path("foliovue-empty")));

    const std::string not_png = temporary_path("foliovue-not-png");
    std::FILE* f = std::fopen(not_png.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not an image", f);
    std::fclose(f);
    platform::Surface untouched = surface;
    EXPECT_FALSE(platform::read_png(not_png, untouched));
    EXPECT_FALSE(platform::read_png("/nonexistent/in.png", untouched));
    std::remove(not_png.c_str());
    // Both failed reads were given the same copy, so pixels written by either one would show here.
    EXPECT_EQ(untouched.pixels, surface.pixels);
}

}  // namespace
