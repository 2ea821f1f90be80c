// Fonts of the TeX installation at sizes between the magnification steps, as
// a user meets them: a page of cm fonts scaled 900, 930, 1033 and 1095,
// compiled here, drawn at Size 300dpi from the files dvips and dvipng would
// use (270, 279, 310 and 329 dpi), against dvipng's picture of the same
// files, and each glyph against its font's TFM.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fonts/font_records.h"
#include "fonts/tex_fonts.h"
#include "platform/image/png_reader.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell_run.h"
#include "support/files.h"
#include "support/ink_match.h"
#include "support/tex_installation.h"

namespace {

namespace fs = std::filesystem;

constexpr double least_agreement = 0.97;
constexpr double size_dpi = 300;  // Size 300dpi, menu entry 17
// A PK file's pixels per point, scaled by 2^16, and the points of an inch.
constexpr double hppp_unit = 65536.0;
constexpr double points_per_inch = 72.27;
// kpathsea's bitmap tolerance: a file within 1 + dpi / 500 of the wanted dpi
// is taken for it.
constexpr double tolerance_per_dpi = 1.0 / 500;
// METAFONT rounds a cm glyph's width and each of its side bearings to whole
// pixels on its own, so an advance may be up to 1.5 pixels off its TFM width.
constexpr double advance_tolerance = 1.5;
// A glyph's ink may overshoot its TFM box by cm's o# (8/36 pt, about a pixel
// at 300 dpi) and a pixel's rounding; letters and digits fill its height.
constexpr double extent_tolerance = 2.0;

// The heights and depths of a TFM file's characters, in fractions of the
// design size.
struct tfm_extents {
    std::map<int, double> height, depth;
};

tfm_extents read_tfm_extents(const std::string& path) {
    const std::vector<std::uint8_t> b = test_support::read_bytes(path);
    tfm_extents e;
    auto half = [&](std::size_t i) { return b[2 * i] << 8 | b[2 * i + 1]; };
    auto word = [&](std::size_t w) {
        const std::size_t i = 4 * w;
        const auto u = static_cast<std::uint32_t>(b[i] << 24 | b[i + 1] << 16 | b[i + 2] << 8 |
                                                  b[i + 3]);
        return static_cast<std::int32_t>(u) / double(1 << 20);
    };
    if (b.size() < 24) return e;
    const int lh = half(1), bc = half(2), ec = half(3), nw = half(4), nh = half(5);
    const std::size_t char_info = 6 + lh, heights = char_info + (ec - bc + 1) + nw;
    const std::size_t depths = heights + nh;
    for (int c = bc; c <= ec; ++c) {
        const std::size_t i = 4 * (char_info + c - bc);
        if (i + 1 >= b.size() || b[i] == 0) continue;
        e.height[c] = word(heights + (b[i + 1] >> 4));
        e.depth[c] = word(depths + (b[i + 1] & 15));
    }
    return e;
}

class ExactSizes : public ShellRun {};

TEST_F(ExactSizes, FontsBetweenTheStepsAreDrawnAtTheirSizeAsDvipngDrawsThem) {
    if (!test_support::have_tex_installation()) GTEST_SKIP() << "no TeX installation";
    if (std::system("command -v tex >/dev/null && command -v dvipng >/dev/null") != 0)
        GTEST_SKIP() << "tex or dvipng is not installed";
    const test_support::ScratchTexCache cache("exact-sizes");
    const test_support::ScratchTmpdir tmp(cache);
    const fs::path dvi = temp_dir / "scaled.dvi";
    ASSERT_EQ(std::system(("cd '" + temp_dir.string() + "' && tex -interaction=batchmode '" +
                           FOLIOVUE_TEST_DATA "/texfonts/scaled.tex' >/dev/null")
                              .c_str()),
              0);

    set_profile("params", "17 1.0 1.0");  // Size 300dpi
    host.set_initial_client_size(1400, 700);
    platform::Surface ours;
    std::vector<font_entry> fonts;
    double pixels_per_unit = 0;
    settle([&] {
        ASSERT_EQ(document_open, 1);
        ours = platform::find_window(main_window)->client;
        pixels_per_unit = conv;
        for (HGLOBAL h = font_list; h != 0;) {
            const font_entry* f = lock_font(h);
            fonts.push_back(*f);
            GlobalUnlock(h);
            h = fonts.back().next;
        }
    });
    run(dvi.string());
    EXPECT_TRUE(host.boxes().empty());

    // The files dvips and dvipng name, and no other.
    std::vector<std::string> made;
    for (const auto& entry : fs::recursive_directory_iterator(cache.var()))
        if (entry.is_regular_file()) made.push_back(entry.path().filename().string());
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"cmbx10.310pk", "cmr10.270pk", "cmr10.279pk",
                                              "cmr10.310pk", "cmr10.329pk", "cmti10.279pk"}));

    const fs::path png = temp_dir / "dvipng.png";
    ASSERT_EQ(std::system(("dvipng --freetype0 -Q 1 -D 300 -T tight -bg White -fg Black -o '" +
                           png.string() + "' '" + dvi.string() + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    platform::Surface theirs;
    ASSERT_TRUE(platform::read_png(png.string(), theirs));
    EXPECT_GE(test_support::agreement(test_support::ink_of(ours), test_support::ink_of(theirs)),
              least_agreement);

    ASSERT_EQ(fonts.size(), 6u);
    for (const font_entry& f : fonts) {
        SCOPED_TRACE(f.font_file_name);
        std::string tfm;
        ASSERT_TRUE(find_tex_tfm(f.font_name, &tfm));
        const tfm_extents extents = read_tfm_extents(tfm);
        const double size_pixels = f.scaled_size * pixels_per_unit;
        const double file_dpi = f.hppp / hppp_unit * points_per_inch;
        const double exact_dpi = size_dpi * f.scaled_size / f.design_size;
        EXPECT_NEAR(file_dpi, exact_dpi, 1 + exact_dpi * tolerance_per_dpi);
        int glyphs = 0;
        for (const auto& [code, height] : extents.height) {
            const char_entry& c = f.chars[code];
            if (c.height == 0) continue;
            SCOPED_TRACE(code);
            ++glyphs;
            EXPECT_NEAR(c.pixel_advance, c.tfm_width * pixels_per_unit, advance_tolerance);
            const int ink_top = c.y_offset + 1, ink_depth = c.height - c.y_offset - 1;
            EXPECT_LE(ink_top, height * size_pixels + extent_tolerance);
            EXPECT_LE(ink_depth, extents.depth.at(code) * size_pixels + extent_tolerance);
            if (std::isalnum(code)) {
                EXPECT_GE(ink_top, height * size_pixels - extent_tolerance);
            }
        }
        EXPECT_GT(glyphs, 100);
    }
}

}  // namespace
