// The magnification table, nearest-entry lookup, directory numbers and the
// initial values of a font's character records.
#include "fonts/font_records.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "font_test_support.h"
#include "fonts/font_files.h"
#include "fonts/tex_fonts.h"

namespace {

TEST(MagTable, MagNumbersAndDirectoriesOfAllEntries) {
    const int mags[mag_table_size] = {
        202,  221,  242,  265,  291,  319,  349,  382,  419,  459,  502,  550,  603,  660,
        723,  792,  868,  951,  1000, 1042, 1095, 1141, 1200, 1250, 1315, 1369, 1440, 1500,
        1643, 1728, 1800, 2074, 2160, 2488, 2592, 2986, 3110, 3732, 4479, 5375, 5888};
    const int directories[mag_table_size] = {40,  44,  48,  53,  58,  64,  70,   76,  84,  92,  100,
                                             110, 121, 132, 145, 158, 174, 190,  200, 208, 219, 228,
                                             240, 250, 263, 274, 288, 300, 329,  346, 360, 415, 432,
                                             498, 518, 597, 622, 746, 896, 1075, 1178};
    for (int i = 0; i < mag_table_size; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mag_number(i), mags[i]);
        EXPECT_EQ(directory_number(mag_number(i)), directories[i]);
        if (i > 0) {
            EXPECT_LT(mag_table[i - 1], mag_table[i]);
        }
    }
    EXPECT_EQ(mag_table[0], 0.2018819);
    EXPECT_EQ(mag_table[18], 1.0);
    EXPECT_EQ(mag_table[40], 5.887766855338222);
    // Each stored value prints back as the shortest decimal it was written as.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", mag_table[20]);
    EXPECT_STREQ(text, "1.0954451150103321");
}

TEST(MagTable, DirectoryRuleLowersWholeQuotients) {
    // q = (v + 3) / 5, integer part, less 1 when q is whole.
    const struct {
        int32 mag;
        int32 directory;
    } cases[] = {{502, 100}, {497, 99}, {498, 100}, {2, 0}, {-2, 0}, {-3, -1}, {-8, -2}};
    for (const auto& c : cases) EXPECT_EQ(directory_number(c.mag), c.directory) << c.mag;
}

TEST(MagTable, FindMagnificationPicksNearestWithUnsignedCompares) {
    const struct {
        int32 value;
        int16 index;
    } cases[] = {
        {0, 0},          {211, 0},        {212, 1},   {974, 17},  {975, 18},  {1000, 18},
        {1200, 22},      {2000, 31},      {5630, 39}, {5631, 40}, {6000, 40}, {-1, 40},
        {INT32_MIN, 40}, {INT32_MAX, 40}, {502, 10},  {480, 10},  {479, 9},
    };
    for (const auto& c : cases) {
        mag_index = -5;
        const double ratio = find_magnification(c.value);
        EXPECT_EQ(mag_index, c.index) << c.value;
        EXPECT_EQ(ratio, mag_table[c.index]) << c.value;
    }
    // Every switching point goes to the upper entry, one below it to the lower.
    const int32 switching_points[mag_table_size] = {
        0,    212,  232,  254,  278,  305,  334,  366,  400,  439,  480,  526,  577,  632,
        692,  758,  830,  909,  975,  1021, 1069, 1118, 1171, 1225, 1282, 1342, 1405, 1470,
        1572, 1686, 1764, 1937, 2117, 2324, 2540, 2789, 3048, 3421, 4106, 4927, 5631};
    for (int i = 1; i < mag_table_size; ++i) {
        const int32 m = switching_points[i];
        find_magnification(m);
        EXPECT_EQ(mag_index, i) << m;
        find_magnification(m - 1);
        EXPECT_EQ(mag_index, i - 1) << m - 1;
    }
}

// The TeX installation is asked the exact density rounded as dvips and
// mktexpk name files (a magstep of 300 within one dpi); nonsense keeps the
// table entry of its resolution.
TEST(MagTable, TexInstallationIsAskedTheExactDpi) {
    const struct {
        const char* what;
        double density;
        int32 resolution;
        int dpi;
    } cases[] = {
        {"Size 100dpi", 100.4, 502, 100},
        {"magstep 1 at Size 100dpi: 120.48 is magstep -5 of 300 (120.56)", 120.48, 602, 121},
        {"scaled 900 at 300dpi, not the table's 260", 270.0, 1302, 270},
        {"scaled 930 at 300dpi, not the table's 285", 279.0, 1426, 279},
        {"scaled 1033 at 300dpi, not the table's 313", 309.9, 1563, 310},
        {"magstep 1/2 at 300dpi", 328.63, 1643, 329},
        {"scaled 5000 at 100dpi", 502.0, 2698, 502},
        {"600 dpi, not the table's 597", 600.0, 3000, 600},
        {"816.8 dpi is magstep 5.5 of 300 (817.75)", 816.8, 4084, 818},
        {"a nonsense size: the top entry", 2e7, 100000000, 1178},
        {"negative: the top entry", -5e7, -5, 1178},
        {"below a dpi: the table's entry", 0.2, 1, 40},
    };
    mag_index = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tex_file_dpi(c.density, c.resolution), c.dpi);
        EXPECT_EQ(mag_index, 7);
    }
}

// A printer's resolution is looked for at its own density first where the
// table's entry is not within kpathsea's tolerance of it.
TEST(MagTable, TableEntryIsOwnDensityWithinTolerance) {
    EXPECT_TRUE(table_entry_is_own_density(502));
    EXPECT_TRUE(table_entry_is_own_density(1643));
    EXPECT_FALSE(table_entry_is_own_density(3000));
    EXPECT_FALSE(table_entry_is_own_density(2698));
    EXPECT_TRUE(table_entry_is_own_density(100000000));
}

}  // namespace
