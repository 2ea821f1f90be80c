// Shrinking rasters to grey levels: the grid fixed to the reference pixel,
// the coverage through the gamma table.
#include "fonts/shrunk_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows of '#' and '.' as a raster block: big-endian 32-bit words per row.
std::vector<uint8> raster(const std::vector<std::string>& rows) {
    std::vector<uint8> bytes;
    for (const std::string& row : rows) {
        const std::size_t words = (row.size() + 31) / 32;
        std::vector<uint8> out(words * 4, 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            if (row[c] == '#') out[c / 8] |= static_cast<uint8>(0x80 >> (c % 8));
        bytes.insert(bytes.end(), out.begin(), out.end());
    }
    return bytes;
}

TEST(ShrinkRaster, TheGridStartsAtTheReferenceColumnAndEndsAtTheReferenceRow) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int x_offset, y_offset;
        int16 k;
        int16 width, height, grey_x_offset, grey_y_offset;
        std::vector<int> covered;  // pixels of each grey pixel, top row first
    };
    const Case cases[] = {
        {"square on the baseline", {"####", "####", "####", "####"}, 0, 3, 2, 2, 2, 0, 1,
         {4, 4, 4, 4}},
        {"reference inside the row", {"####"}, 1, 0, 2, 3, 1, 1, 0, {1, 2, 1}},
        {"one pixel at factor 3", {"#"}, 0, 0, 3, 1, 1, 0, 0, {1}},
        {"descender below the baseline", {"#", "#", "#", "#"}, 0, 1, 3, 1, 2, 0, 0, {2, 2}},
        {"glyph right of its reference", {"##"}, -2, 0, 2, 1, 1, -1, 0, {2}},
        {"wide raster, second word", {std::string(33, '.') + "##"}, 0, 0, 4, 9, 1, 0, 0,
         {0, 0, 0, 0, 0, 0, 0, 0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8> bytes = raster(c.rows);
        const shrunk_glyph g = shrink_raster(bytes.data(), static_cast<int>(c.rows[0].size()),
                                             static_cast<int>(c.rows.size()), c.x_offset,
                                             c.y_offset, c.k);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        EXPECT_EQ(g.x_offset, c.grey_x_offset);
        EXPECT_EQ(g.y_offset, c.grey_y_offset);
        std::vector<uint8> expected;
        for (int n : c.covered) expected.push_back(coverage_ink(n, c.k));
        EXPECT_EQ(g.ink, expected);
    }
}

TEST(ShrinkRaster, NothingToShrink) {
    EXPECT_EQ(shrink_raster(nullptr, 0, 5, 0, 0, 3).width, 0);
    EXPECT_EQ(shrink_raster(nullptr, 5, 0, 0, 0, 3).height, 0);
}

// Full and empty blocks are exact; partial ones are darker than their share,
// rising with the coverage.
TEST(CoverageInk, GammaTable) {
    for (int16 k = 2; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(coverage_ink(0, k), 0);
        EXPECT_EQ(coverage_ink(k * k, k), 255);
        EXPECT_EQ(coverage_ink(k * k + 1, k), 255);
        for (int n = 1; n < k * k; ++n) {
            EXPECT_GT(coverage_ink(n, k), coverage_ink(n - 1, k));
            EXPECT_GT(coverage_ink(n, k), 255 * n / (k * k));
        }
    }
    EXPECT_EQ(coverage_ink(1, 2), 118);  // 255 x 0.25^(1 / 1.8)
    EXPECT_EQ(coverage_ink(1, 5), 0);
}

}  // namespace
