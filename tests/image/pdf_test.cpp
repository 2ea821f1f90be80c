// PDF page images hold the page as the window shows it: a clear bit for every
// pixel that is not the window colour, whichever way the surface keeps it.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/pdf_writer.h"

namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kBlack = 0x00000000;
constexpr std::uint32_t kGrey = 0x00C0C0C0;
constexpr std::uint32_t kRed = 0x00FF0000;
constexpr double kDpi = 100;

// The deflated stream of the file's one image, inflated.
std::vector<std::uint8_t> image_rows(const std::string& pdf, std::size_t size) {
    const std::size_t image = pdf.find("/Subtype /Image");
    const std::size_t length = pdf.find("/Length ", image);
    const std::size_t stream = pdf.find("stream\n", length);
    if (image == std::string::npos || length == std::string::npos || stream == std::string::npos)
        return {};
    const auto deflated = static_cast<uLong>(std::stoul(pdf.substr(length + 8)));
    std::vector<std::uint8_t> rows(size);
    uLongf inflated = static_cast<uLongf>(size);
    const auto* in = reinterpret_cast<const Bytef*>(pdf.data() + stream + 7);
    if (uncompress(rows.data(), &inflated, in, deflated) != Z_OK || inflated != size) return {};
    return rows;
}

// What the image must hold, pixel by pixel; bits past a row's end are set.
std::vector<std::uint8_t> expected_rows(const platform::Surface& page, std::uint32_t paper) {
    const std::size_t row_bytes = (static_cast<std::size_t>(page.width) + 7) / 8;
    std::vector<std::uint8_t> rows(row_bytes * static_cast<std::size_t>(page.height), 0xFF);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) != paper)
                rows[row_bytes * static_cast<std::size_t>(y) + static_cast<std::size_t>(x / 8)] &=
                    static_cast<std::uint8_t>(~(0x80u >> (x % 8)));
    return rows;
}

struct Case {
    const char* name;
    int width;
    std::uint32_t window;      // the window colour: paper
    std::uint32_t background;  // the surface's fill
    std::vector<std::uint32_t> inks;  // drawn in turn along the diagonal
};

TEST(PdfWriter, PageImageIsEveryPixelThatIsNotTheWindowColour) {
    const COLORREF window_before = GetSysColor(COLOR_WINDOW);
    const Case cases[] = {
        // Rows of whole 64-bit words: taken where they lie in the surface.
        {"rows in place", 64, kWhite, kWhite, {kBlack}},
        // Rows shorter than the surface's, and bits past the last pixel.
        {"rows packed", 61, kWhite, kWhite, {kBlack}},
        // A grey window colour is kept in the 0 bits: the rows inverted.
        {"grey paper", 61, kGrey, kGrey, {kBlack}},
        // A third colour turns the surface into 32-bit pixels: red is ink.
        {"full colour", 61, kWhite, kWhite, {kBlack, kRed}},
        // No pixel in the window colour: all ink.
        {"no paper", 64, kWhite, kGrey, {kBlack}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::set_sys_color(COLOR_WINDOW, RGB((c.window >> 16) & 0xFF, (c.window >> 8) & 0xFF,
                                                  c.window & 0xFF));
        const std::uint32_t paper = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
        ASSERT_EQ(paper, c.window);
        platform::Surface page;
        page.resize(c.width, 40, c.background);
        for (int k = 0; k < 40; ++k)
            page.set((k * 7) % c.width, k, c.inks[static_cast<std::size_t>(k) % c.inks.size()]);
        page.set(c.width - 1, 0, kBlack);  // the last pixel of a row

        const std::string path =
            ::testing::TempDir() + "foliovue-pdf-" + std::to_string(getpid()) + ".pdf";
        {
            platform::PdfWriter pdf(path, 8.5, 11, kDpi);
            ASSERT_TRUE(pdf.add_page(page));
            ASSERT_TRUE(pdf.finish());
        }
        std::ifstream in(path, std::ios::binary);
        const std::string file{std::istreambuf_iterator<char>(in), {}};
        const std::vector<std::uint8_t> expected = expected_rows(page, paper);
        EXPECT_EQ(image_rows(file, expected.size()), expected);
        std::remove(path.c_str());
    }
    platform::set_sys_color(COLOR_WINDOW, window_before);
}

}  // namespace
