// The glyph positions of real pages against dvitype's listing at 300 dpi: at
// Size 300dpi every glyph lands where dvitype puts its reference pixel (hh,
// vv), give or take the two programs' drift corrections. The positions are observed where they are
// drawn, as BitBlt destinations and turned back into reference pixels through each glyph's PK
// offsets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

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

struct ListedGlyph {
    std::string font;
    int code;
    int hh, vv;  // dvitype's reference pixel, before the character's advance
    int line;    // in the listing
};

// The characters that `page` (counted from 1) of a dvitype listing (output
// level 4) sets or puts, with dvitype's pixel position of each.
std::vector<ListedGlyph> listed_glyphs(const std::string& path, int page) {
    std::ifstream in(path);
    const std::regex begin_page(R"(: beginning of page (\d+))");
    const std::regex font(R"(current font is (\S+))");
    const std::regex set(R"(^\d+: (setchar(\d+)|(?:set1|put1) (\d+)) )");
    const std::regex level(R"(hh=(-?\d+),vv=(-?\d+)\))");
    const std::regex hh(R"(hh:=(-?\d+))");
    const std::regex vv(R"(vv:=(-?\d+))");
    std::vector<ListedGlyph> glyphs;
    std::string current_font;
    int h = 0, v = 0, number = 0;
    bool on_page = false;
    std::string text;
    std::smatch m;
    while (std::getline(in, text)) {
        ++number;
        if (std::regex_search(text, m, begin_page)) {
            on_page = std::stoi(m[1]) == page;
            h = v = 0;
            continue;
        }
        if (!on_page) continue;
        if (text.find(": eop") != std::string::npos) break;
        if (std::regex_search(text, m, font)) current_font = m[1];
        if (std::regex_search(text, m, set)) {
            const int code = std::stoi(m[2].matched ? m[2].str() : m[3].str());
            glyphs.push_back({current_font, code, h, v, number});
        }
        if (std::regex_search(text, m, level)) {
            h = std::stoi(m[1]);
            v = std::stoi(m[2]);
        }
        if (std::regex_search(text, m, hh)) h = std::stoi(m[1]);
        if (std::regex_search(text, m, vv)) v = std::stoi(m[1]);
    }
    return glyphs;
}

// The record of character `code` of the loaded font named `name`.
const char_entry* glyph_record(const std::string& name, int code) {
    for (HGLOBAL h = font_list; h != 0;) {
        const font_entry* font = lock_font(h);
        const HGLOBAL next = font->next;
        const bool found = std::string(font->font_name, font->name_length) == name;
        const char_entry* ce = &font->chars[code];
        GlobalUnlock(h);
        if (found) return ce;  // the records stay put while the document is open
        h = next;
    }
    return nullptr;
}

class DvitypeOracleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        test_support::start_fresh(host);
        test_support::use_fixture_fonts(FOLIOVUE_TEST_DATA);
        platform::set_blit_observer(
            [this](std::int16_t x, std::int16_t y, std::int16_t, std::int16_t) {
                blits.push_back({x, y});
            });
    }
    void TearDown() override {
        platform::set_blit_observer(nullptr);
        close_document();
        platform::set_host(nullptr);
    }

    platform::HeadlessHost host;
    std::vector<std::pair<int, int>> blits;
};

TEST_P(DvitypeOracleTest, GlyphsLandWhereDvitypePutsThemAtSize300dpi) {
    const std::string base = std::string(FOLIOVUE_TEST_DATA) + "/fixtures/dvi/" + GetParam();
    const std::vector<ListedGlyph> listed = listed_glyphs(base + ".dvitype.txt", 1);
    ASSERT_FALSE(listed.empty());

    resolution_index = resolution_count - 1;  // 300dpi, the listing's resolution
    font_resolution = resolution_table[resolution_index];
    // A frame and a client area that hold the whole page at 300 dpi.
    test_support::Canvas canvas(3000, 3800);
    page_width_px = 2800;
    page_height_px = 3600;
    x_margin = y_margin = 1.0;
    y_fit = 0.0;  // the page's top at the top of the client area
    origin_x = compute_origin_x();
    origin_y = compute_origin_y();
    const std::string dvi = base + ".dvi";
    std::snprintf(dvi_path, sizeof dvi_path, "%s", dvi.c_str());
    ASSERT_EQ(open_document(dvi_path), 0);
    ASSERT_EQ(render_page(0), 0);
    EXPECT_TRUE(host.boxes().empty());
    ASSERT_EQ(blits.size(), listed.size()) << "one blit per character set or put";

    // Both programs hold each pixel position within two pixels of the exact
    // one, but they correct the drift by different rules (the viewer advances
    // by each glyph's own escapement and rounds small moves, backward kerns
    // included, otherwise than dvitype), so they may part by twice that. A
    // wrong scale, a lost push or pop, or a wrong glyph offset parts them by
    // far more.
    constexpr int max_drift = 2;
    constexpr int tolerance = 2 * max_drift;
    int compared = 0;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const ListedGlyph& g = listed[i];
        const char_entry* ce = glyph_record(g.font, g.code);
        ASSERT_NE(ce, nullptr);
        // Where blit_glyph puts the raster of a glyph at dvitype's position.
        const int x = g.hh + origin_x - ce->x_offset;
        const int y = client_height - page_height_px + origin_y + g.vv - ce->y_offset - 1;
        SCOPED_TRACE("listing line " + std::to_string(g.line) + ": " + g.font + " char " +
                     std::to_string(g.code));
        EXPECT_LE(std::abs(blits[i].first - x), tolerance);
        EXPECT_LE(std::abs(blits[i].second - y), tolerance);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DvitypeOracleTest,
                         ::testing::Values("basic", "nesting59", "eightbit"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
