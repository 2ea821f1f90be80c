// A document of 256-character fonts, as today's LaTeX writes it, drawn in
// windows of today's sizes: every character of the source appears, and a
// window shows exactly what a larger one shows at the same place, glyphs cut
// at its edges included.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>

#include "dvi/document.h"
#include "dvi/render.h"
#include "fonts/font_records.h"
#include "platform/gdi.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "support/canvas.h"
#include "support/fresh_start.h"

namespace {

bool inked(const platform::Surface& s, int x, int y) {
    return s.at(x, y) == platform::surface_pixel(GetSysColor(COLOR_WINDOWTEXT));
}

constexpr int16 size_100dpi = default_resolution_index;
constexpr int16 size_300dpi = 17;

class EightBitTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::start_fresh(host);
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
        page_width_px = 800;
        page_height_px = 1100;
    }
    void TearDown() override {
        close_document();
        platform::set_host(nullptr);
    }

    void open(const char* document, int16 size) {
        close_document();
        resolution_index = size;
        font_resolution = resolution_table[size];
        const std::string path = std::string(FOLIOVUE_TEST_DATA) + "/fixtures/dvi/" + document;
        std::snprintf(dvi_path, sizeof dvi_path, "%s", path.c_str());
        ASSERT_EQ(open_document(dvi_path), 0);
        ASSERT_TRUE(host.boxes().empty());
    }

    // The first page in a client of width x height whose DVI origin lies at
    // window column `column` and row `row`.
    platform::Surface draw(int width, int height, int column, int row) {
        test_support::Canvas canvas(width, height);
        origin_x = column;
        origin_y = row + page_height_px - height;
        EXPECT_EQ(render_page(0), 0);
        return canvas.surface;
    }

    platform::HeadlessHost host;
};

// Set and put commands per font and code, as dvitype lists them.
std::map<std::pair<std::string, int>, int> characters_in_listing(const std::string& listing) {
    std::ifstream in(listing);
    std::map<int, std::string> names;
    std::map<std::pair<std::string, int>, int> count;
    const std::regex fntdef(R"(fntdef\d (\d+): (\w+))");
    const std::regex font(R"((?:fntnum|fnt\d )(\d+) current font)");
    const std::regex character(R"(: (?:setchar|set1 |put1 )(\d+))");
    std::string current;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, m, fntdef)) names[std::stoi(m[1])] = m[2];
        if (std::regex_search(line, m, font)) current = names[std::stoi(m[1])];
        if (std::regex_search(line, m, character)) ++count[{current, std::stoi(m[1])}];
    }
    return count;
}

const char_entry* find_char(const std::string& font_name, int code) {
    for (HGLOBAL f = font_list; f != 0;) {
        font_entry* font = lock_font(f);
        const HGLOBAL next = font->next;
        const bool match = font_name == font->font_name;
        const char_entry* ce = &font->chars[code];
        GlobalUnlock(f);
        if (match) return ce;  // the blocks do not move in this host
        f = next;
    }
    return nullptr;
}

// Each code that the page sets or puts, below 128 and above, has its glyph
// described by its PK file and decoded, which happens only when it is drawn,
// and each set or put of a glyph with pixels is one blit.
TEST_F(EightBitTest, EveryCharacterOfTheSourceIsDrawn) {
    const auto listing = characters_in_listing(std::string(FOLIOVUE_TEST_DATA) +
                                               "/fixtures/dvi/eightbit.dvitype.txt");
    int high_codes = 0;
    for (const auto& [key, n] : listing) high_codes += key.second >= 128 ? n : 0;
    EXPECT_GE(high_codes, 30);
    for (int16 size : {size_100dpi, size_300dpi}) {
        SCOPED_TRACE(resolution_names[size]);
        open("eightbit.dvi", size);
        int blits = 0;
        platform::set_blit_observer(
            [&blits](std::int16_t, std::int16_t, std::int16_t, std::int16_t) { ++blits; });
        draw(2600, 3400, 100, 100);  // the whole page
        platform::set_blit_observer(nullptr);
        int with_pixels = 0;
        for (const auto& [key, n] : listing) {
            SCOPED_TRACE(key.first + " " + std::to_string(key.second));
            const char_entry* ce = find_char(key.first, key.second);
            ASSERT_NE(ce, nullptr);
            EXPECT_GE(ce->raster_position, 0);
            EXPECT_GT(ce->tfm_width, 0);
            // A glyph without pixels (the degree sign at 100dpi) has no raster.
            EXPECT_EQ(ce->raster != 0, ce->width != 0 && ce->height != 0);
            if (ce->width != 0 && ce->height != 0) with_pixels += n;
        }
        EXPECT_EQ(blits, with_pixels);
        EXPECT_TRUE(host.boxes().empty());
    }
}

// A client shows each of its pixels as a larger client, 300 pixels wider on
// each side, shows it, so characters that straddle an edge are drawn cut.
// Each case puts text across some of the edges, and checks that glyphs
// reach the client's edge there.
TEST_F(EightBitTest, ClientShowsWhatALargerOneShowsUpToItsEdges) {
    enum edge { left = 1, top = 2, right = 4, bottom = 8 };
    struct Case {
        const char* document;
        int16 size;
        int width, height, column, row;
        int straddled;
    } const cases[] = {
        {"eightbit.dvi", size_300dpi, 1900, 1140, -30, -20, left | top},
        {"eightbit.dvi", size_300dpi, 1900, 1140, 629, 639, right | bottom},
        {"basic.dvi", size_300dpi, 1900, 1140, -41, -30, left | top | right},
        {"eightbit.dvi", size_100dpi, 1000, 1400, -19, -15, left | top},
        {"eightbit.dvi", size_100dpi, 1000, 1400, 581, 1329, right | bottom},
        {"basic.dvi", size_100dpi, 1000, 1400, -40, -110, left | top},
    };
    constexpr int m = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " " + resolution_names[c.size] + " at " +
                     std::to_string(c.column) + "," + std::to_string(c.row));
        open(c.document, c.size);
        const auto large = draw(c.width + 2 * m, c.height + 2 * m, c.column + m, c.row + m);
        const auto client = draw(c.width, c.height, c.column, c.row);
        int differences = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                differences += client.at(x, y) != large.at(x + m, y + m);
        EXPECT_EQ(differences, 0);
        auto column_inked = [&](int x) {
            for (int y = 0; y < c.height; ++y)
                if (inked(client, x, y)) return true;
            return false;
        };
        auto row_inked = [&](int y) {
            for (int x = 0; x < c.width; ++x)
                if (inked(client, x, y)) return true;
            return false;
        };
        EXPECT_EQ(column_inked(0), (c.straddled & left) != 0);
        EXPECT_EQ(row_inked(0), (c.straddled & top) != 0);
        EXPECT_EQ(column_inked(c.width - 1), (c.straddled & right) != 0);
        EXPECT_EQ(row_inked(c.height - 1), (c.straddled & bottom) != 0);
    }
}

// Text wherever the page lies in the window: past column 800 at 300dpi, above
// the top 300 rows of a 1400-row client at 100dpi, and in a 7680 x 4320
// client as in one just large enough for the page.
TEST_F(EightBitTest, TextAppearsInEveryPartOfTheClientThatThePageCovers) {
    struct Case {
        int16 size;
        int width, height, column, row;
        int x0, y0, x1, y1;  // a region of the client that text crosses
    } const cases[] = {
        {size_300dpi, 1900, 1140, 100, 100, 800, 100, 1700, 1140},
        {size_100dpi, 1000, 1400, 100, 100, 100, 100, 700, 300},
        {size_300dpi, 7680, 4320, 5000, 900, 5000, 900, 6600, 4320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        open("eightbit.dvi", c.size);
        const auto client = draw(c.width, c.height, c.column, c.row);
        // Every band of 100 columns, and the rows, of the region hold ink.
        for (int band = c.x0; band + 100 <= c.x1; band += 100) {
            bool inked = false;
            for (int x = band; x < band + 100 && !inked; ++x)
                for (int y = c.y0; y < c.y1 && !inked; ++y) inked = ::inked(client, x, y);
            EXPECT_TRUE(inked) << "columns " << band << "..";
        }
    }
}

}  // namespace
