// Fonts that the TeX installation has only as outlines, drawn through
// FreeType at their true size: documents of tests/data/outline compiled here
// with a scratch TEXMFVAR, each page at 300 dpi against dvipng's FreeType
// drawing of the same fonts (the share of either's ink, darker than mid grey,
// that the other has within one pixel, at the best shift of the two pages'
// ink within two pixels), and every glyph's height and advance against its
// TFM file.
#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/smoothing.h"
#include "core/state.h"
#include "dvi/document.h"
#include "dvi/render.h"
#include "fonts/font_records.h"
#include "fonts/outline_fonts.h"
#include "fonts/tex_fonts.h"
#include "platform/headless/headless_host.h"
#include "platform/image/png_reader.h"
#include "platform/kernel.h"
#include "support/canvas.h"
#include "support/files.h"
#include "support/ink_match.h"
#include "support/fresh_start.h"
#include "support/tex_installation.h"

namespace {

namespace fs = std::filesystem;

const fs::path sources = FOLIOVUE_TEST_DATA "/outline";
constexpr int16 size_300dpi = 17;
constexpr int page_width_300dpi = 2550, page_height_300dpi = 3300;  // US letter
constexpr double required_share = 0.97;
// A glyph's top against its TFM height: the box is rounded out to a whole
// pixel and hinting moves it by up to half one; a TFM file keeps at most 16
// heights, so a glyph's height may be rounded to a neighbour's by a few
// hundredths of an em.
constexpr double height_tolerance_px = 1.5;
constexpr double height_tolerance_em = 0.05;
// TeX's fonts of math symbols and of extensible pieces (22 and 13
// parameters) set their heights for spacing, not to the ink.
constexpr int symbol_font_params = 22, extension_font_params = 13;

// The heights, depths and widths of a TFM file, as fractions of its size.
struct TfmChars {
    int params = 0;
    bool present[256] = {};
    double width[256] = {}, height[256] = {}, depth[256] = {};
};

bool read_tfm(const std::string& path, TfmChars* out) {
    const std::vector<std::uint8_t> b = test_support::read_bytes(path);
    auto half = [&](std::size_t i) { return (b[2 * i] << 8) | b[2 * i + 1]; };
    auto fix = [&](std::size_t word) {
        const std::uint32_t u = (std::uint32_t{b[4 * word]} << 24) | (b[4 * word + 1] << 16) |
                                (b[4 * word + 2] << 8) | b[4 * word + 3];
        return static_cast<std::int32_t>(u) / 1048576.0;
    };
    if (b.size() < 24) return false;
    const int lh = half(1), bc = half(2), ec = half(3), nw = half(4), nh = half(5);
    out->params = half(11);
    if (b.size() < 4u * static_cast<std::size_t>(half(0)) || ec > 255 || bc > ec) return false;
    const std::size_t chars = 6 + lh, widths = chars + (ec - bc + 1), heights = widths + nw,
                      depths = heights + nh;
    for (int c = bc; c <= ec; ++c) {
        const std::size_t info = 4 * (chars + c - bc);
        if (b[info] == 0) continue;
        out->present[c] = true;
        out->width[c] = fix(widths + b[info]);
        out->height[c] = fix(heights + (b[info + 1] >> 4));
        out->depth[c] = fix(depths + (b[info + 1] & 15));
    }
    return true;
}

class OutlineFonts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::have_tex_installation() ||
            std::system("command -v latex >/dev/null && command -v dvipng >/dev/null") != 0)
            GTEST_SKIP() << "no TeX installation with latex and dvipng";
        cache.emplace("outline-fonts");
        tmpdir.emplace(*cache);
        test_support::start_fresh(host);
        font_path[0] = subst_file_name[0] = '\0';
        start_tex_fonts("/proc/self/exe");
        static bool started_before = false;
        first_in_process = !started_before;
        started_before = true;
    }
    void TearDown() override {
        close_document();
        platform::set_host(nullptr);
        forget_outline_fonts();
        tmpdir.reset();
        cache.reset();
    }

    // name.tex of the sources compiled in the scratch directory; its DVI file.
    std::string compile(const std::string& name) {
        const std::string line = "cd '" + temp.path() + "' && TEXINPUTS='" + sources.string() +
                                 ":' latex -interaction=batchmode '" +
                                 (sources / (name + ".tex")).string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(line.c_str()), 0) << line;
        return temp.path() + name + ".dvi";
    }

    // The document opened at Size 300dpi, its page framed as on a page of US
    // letter in a client of that size.
    void open_at_300dpi(const std::string& dvi) {
        resolution_index = size_300dpi;
        font_resolution = resolution_table[resolution_index];
        test_support::frame_page_at_one_inch_margins();
        page_width_px = page_width_300dpi;
        page_height_px = page_height_300dpi;
        y_fit = 0;
        origin_x = compute_origin_x();
        origin_y = compute_origin_y();
        std::snprintf(dvi_path, sizeof dvi_path, "%s", dvi.c_str());
        ASSERT_EQ(open_document(dvi_path), 0);
    }

    platform::Surface dvipng_page(const std::string& dvi, int page) {
        const std::string png = temp.path() + "dvipng" + std::to_string(page) + ".png";
        const std::string line = "cd '" + temp.path() + "' && dvipng -q -D 300 -p =" +
                                 std::to_string(page + 1) + " -l =" + std::to_string(page + 1) +
                                 " -o '" + png + "' '" + dvi + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(line.c_str()), 0) << line;
        platform::Surface s;
        EXPECT_TRUE(platform::read_png(png, s)) << png;
        return s;
    }

    // Every glyph of every outline font of the document: its advance the
    // TFM's width, and the top of each letter and digit at its TFM height.
    // The glyphs that are not, one per line.
    std::string glyphs_off_their_tfm_files() {
        std::string off;
        int outline_fonts = 0;
        for (HGLOBAL h = font_list; h != 0;) {
            const font_entry* f = lock_font(h);
            const HGLOBAL next = f->next;
            std::string path;
            TfmChars tfm;
            if (f->outline != nullptr && find_tex_tfm(f->font_name, &path) && read_tfm(path, &tfm)) {
                ++outline_fonts;
                const double em = f->scaled_size * conv;
                const bool inked_heights =
                    tfm.params != symbol_font_params && tfm.params != extension_font_params;
                for (int c = 0; c < chars_per_font; ++c) {
                    const char_entry& ce = f->chars[c];
                    if (!tfm.present[c]) continue;
                    const int top = ce.y_offset + 1;
                    const double height = tfm.height[c] * em;
                    const bool top_off = inked_heights && std::isalnum(c) && ce.height != 0 &&
                                         height > 0 &&
                                         std::fabs(top - height) >
                                             height_tolerance_px + height_tolerance_em * em;
                    if (top_off || std::fabs(ce.pixel_advance - tfm.width[c] * em) > 0.5 + 1e-6) {
                        off += std::string(f->font_name) + " code " + std::to_string(c) + ": top " +
                               std::to_string(top) + " advance " + std::to_string(ce.pixel_advance) +
                               ", TFM " + std::to_string(height) + " " +
                               std::to_string(tfm.width[c] * em) + "\n";
                    }
                }
            }
            GlobalUnlock(h);
            h = next;
        }
        if (outline_fonts == 0) off += "no outline font\n";
        return off;
    }

    platform::HeadlessHost host;
    bool first_in_process = false;  // CTest runs each test in a process of its own
    test_support::TempDir temp;
    std::optional<test_support::ScratchTexCache> cache;
    std::optional<test_support::ScratchTmpdir> tmpdir;
};

// A copy of the record of the first font named `name` (blocks move when unlocked).
std::optional<font_entry> font_named(const char* name) {
    for (HGLOBAL h = font_list; h != 0;) {
        const font_entry* f = lock_font(h);
        const font_entry copy = *f;
        GlobalUnlock(h);
        if (std::strcmp(copy.font_name, name) == 0) return copy;
        h = copy.next;
    }
    return std::nullopt;
}

std::vector<std::string> box_texts(const platform::HeadlessHost& host) {
    std::vector<std::string> texts;
    for (const platform::RecordedBox& box : host.boxes()) texts.push_back(box.text);
    return texts;
}

std::size_t boxes_with(const platform::HeadlessHost& host, const std::string& part) {
    std::size_t n = 0;
    for (const std::string& text : box_texts(host)) n += text.find(part) != std::string::npos;
    return n;
}

// Every fnt_def of font `name` in the DVI file gets `checksum`.
void set_checksum(std::vector<std::uint8_t>& dvi, const std::string& name, std::uint32_t checksum) {
    constexpr std::size_t checksum_before_name = 14;  // c[4] s[4] d[4] a[1] l[1]
    const std::string bytes(dvi.begin(), dvi.end());
    for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) {
        if (at < checksum_before_name + 2 || dvi[at - 1] != name.size()) continue;
        for (int k = 0; k < 4; ++k)
            dvi[at - checksum_before_name + k] = static_cast<std::uint8_t>(checksum >> (24 - 8 * k));
    }
}

std::uint32_t tfm_checksum_of(const char* name) {
    std::string path;
    if (!find_tex_tfm(name, &path)) return 0;
    const std::vector<std::uint8_t> b = test_support::read_bytes(path);
    return b.size() < 28 ? 0 : (std::uint32_t{b[24]} << 24) | (b[25] << 16) | (b[26] << 8) | b[27];
}

TEST_F(OutlineFonts, GlyphsBeyondTheRecordsAreCutWithOneWarningAndHugeSizesRefused) {
    warnings_suppressed = 0;
    test_support::Canvas canvas(page_width_300dpi, page_height_300dpi);
    ASSERT_NO_FATAL_FAILURE(open_at_300dpi(compile("big")));
    for (int page = page_count - 1; page >= 0; --page) {  // page 1 last, left on the canvas
        erase_client_area();
        ASSERT_EQ(render_page(page), 0);
    }
    EXPECT_EQ(boxes_with(host, "cut to that size"), 1u) << ::testing::PrintToString(box_texts(host));
    EXPECT_EQ(boxes_with(host, "too large to be drawn"), 1u);
    int outlines = 0;
    for (HGLOBAL h = font_list; h != 0;) {
        const font_entry* f = lock_font(h);
        const HGLOBAL next = f->next;
        if (f->outline != nullptr) {
            ++outlines;
            EXPECT_EQ(f->chars['W'].width, 254);  // of some 500 pixels
            EXPECT_EQ(f->chars['W'].height, 254);
        }
        GlobalUnlock(h);
        h = next;
    }
    EXPECT_EQ(outlines, 1);
    const test_support::InkImage ink = test_support::ink_of(canvas.surface);
    EXPECT_EQ(ink.width, 254);
    EXPECT_EQ(ink.height, 254);
}

TEST_F(OutlineFonts, ChecksumsAreCheckedAgainstTheTfmFileUnlessEitherIsZero) {
    warnings_suppressed = 0;
    const std::vector<std::uint8_t> compiled = test_support::read_bytes(compile("sizes-lm"));
    const std::uint32_t tfm = tfm_checksum_of("ec-lmr9");
    ASSERT_NE(tfm, 0u);
    for (const std::uint32_t checksum : {tfm, tfm + 1, 0u}) {
        SCOPED_TRACE(checksum);
        std::vector<std::uint8_t> dvi = compiled;
        set_checksum(dvi, "ec-lmr9", checksum);
        const std::string path = temp.write("checked.dvi", dvi);
        host.clear_log();
        test_support::Canvas canvas(page_width_300dpi, page_height_300dpi);
        ASSERT_NO_FATAL_FAILURE(open_at_300dpi(path));
        ASSERT_EQ(render_page(0), 0);  // outline fonts load when a page first uses them
        ASSERT_TRUE(font_named("ec-lmr9") && font_named("ec-lmr9")->outline != nullptr);
        const std::size_t warned = boxes_with(host, "different from DVI checksum");
        EXPECT_EQ(warned, checksum == tfm + 1 ? 1u : 0u) << ::testing::PrintToString(box_texts(host));
        if (warned != 0) {
            EXPECT_EQ(boxes_with(host, "ec-lmr9.tfm"), 1u);
        }
        close_document();
    }
}

TEST_F(OutlineFonts, SmoothTextIsGreyFromTheOutlineAsDvipngDrawsIt) {
    constexpr int16 size_100dpi = 10;
    constexpr int16 factor = 3;
    const std::string dvi = compile("sizes-lm");
    resolution_index = size_100dpi;
    font_resolution = resolution_table[resolution_index];
    smooth_text = true;
    smooth_factor_choice = factor;
    test_support::Canvas canvas(800, 1100);
    test_support::frame_page_at_one_inch_margins();
    std::snprintf(dvi_path, sizeof dvi_path, "%s", dvi.c_str());
    ASSERT_EQ(open_document(dvi_path), 0);
    ASSERT_EQ(render_page(0), 0);
    int greys = 0;
    for (int y = 0; y < canvas.surface.height; ++y)
        for (int x = 0; x < canvas.surface.width; ++x) {
            const std::uint32_t p = canvas.surface.at(x, y);
            greys += p != 0 && p != 0xFFFFFF;
        }
    EXPECT_GT(greys, 1000);
    const std::string png = temp.path() + "dvipng100.png";
    const std::string line = "cd '" + temp.path() + "' && dvipng -q -D 100.4 -p =1 -l =1 -o '" +
                             png + "' '" + dvi + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(line.c_str()), 0);
    platform::Surface theirs;
    ASSERT_TRUE(platform::read_png(png, theirs));
    // Our grey goes through the gamma of smooth text, darker than dvipng's:
    // its ink lies within ours.
    const test_support::InkImage ours = test_support::ink_of(canvas.surface);
    const test_support::InkImage dvipng = test_support::ink_of(theirs);
    double covered = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            covered = std::max(covered, test_support::share_near(dvipng, ours, dx, dy));
    std::printf("smooth sizes-lm at 100 dpi: %.4f of dvipng's ink near ours\n", covered);
    EXPECT_GE(covered, required_share);
    EXPECT_GT(ours.count(), dvipng.count());
}

// The ink of rows first to last - 1 of a surface.
test_support::InkImage ink_of_rows(const platform::Surface& s, int first, int last) {
    platform::Surface part;
    part.resize(s.width, last - first, 0xFFFFFF);
    for (int y = first; y < last; ++y)
        for (int x = 0; x < s.width; ++x) part.set(x, y - first, s.at(x, y));
    return test_support::ink_of(part);
}

// The first rows of the bands of ink between rows without any, top to bottom.
std::vector<int> band_tops(const platform::Surface& s) {
    std::vector<int> tops;
    bool in_band = false;
    for (int y = 0; y < s.height; ++y) {
        bool inked = false;
        for (int x = 0; x < s.width && !inked; ++x) inked = ((s.at(x, y) >> 8) & 0xFF) < 0x80;
        if (inked && !in_band) tops.push_back(y);
        in_band = inked;
    }
    return tops;
}

TEST_F(OutlineFonts, ScaledAndTurnedBoxesDrawTheOutlineGlyphsAtTheirSize) {
    test_support::Canvas canvas(page_width_300dpi, page_height_300dpi);
    ASSERT_NO_FATAL_FAILURE(open_at_300dpi(compile("boxes")));
    ASSERT_EQ(render_page(0), 0);
    // The turned word's letters lie one above the other, each a band of its own.
    const std::vector<int> tops = band_tops(canvas.surface);
    ASSERT_GE(tops.size(), 3u);
    const int end = canvas.surface.height;
    const test_support::InkImage upright = ink_of_rows(canvas.surface, tops[0], tops[1]),
                                 scaled = ink_of_rows(canvas.surface, tops[1], tops[2]),
                                 turned = ink_of_rows(canvas.surface, tops[2], end);
    // Within a pixel at each end of each side (twice that when scaled).
    EXPECT_NEAR(scaled.width, 2 * upright.width, 4);
    EXPECT_NEAR(scaled.height, 2 * upright.height, 4);
    EXPECT_NEAR(turned.width, upright.height, 2);
    EXPECT_NEAR(turned.height, upright.width, 2);
    EXPECT_NEAR(turned.count(), upright.count(), upright.count() / 50);
    for (const platform::RecordedBox& box : host.boxes()) ADD_FAILURE() << box.text;
}

TEST_F(OutlineFonts, WithTheInstallationTurnedOffNoFontIsAnOutline) {
    const std::string dvi = compile("sizes-lm");
    tex_fonts_wanted = false;
    test_support::Canvas canvas(page_width_300dpi, page_height_300dpi);
    ASSERT_NO_FATAL_FAILURE(open_at_300dpi(dvi));
    tex_fonts_wanted = true;
    ASSERT_TRUE(font_named("ec-lmr9"));
    for (HGLOBAL h = font_list; h != 0;) {
        const font_entry* f = lock_font(h);
        EXPECT_EQ(f->outline, nullptr) << f->font_name;
        const HGLOBAL next = f->next;
        GlobalUnlock(h);
        h = next;
    }
}

struct Document {
    const char* name;
    bool hide_metafont_sources;  // so that the EC fonts come from cm-super's outlines
};

void PrintTo(const Document& d, std::ostream* out) {
    *out << d.name;
}

class OutlineDocuments : public OutlineFonts, public ::testing::WithParamInterface<Document> {};

TEST_P(OutlineDocuments, PagesAt300DpiAgreeWithDvipngAndGlyphsWithTheirTfmFiles) {
    const Document& d = GetParam();
    // Before kpathsea first looks for METAFONT sources: it keeps the search
    // path it made then for the rest of the process.
    if (d.hide_metafont_sources) {
        if (!first_in_process)
            GTEST_SKIP() << "kpathsea has its METAFONT path already: run this test on its own";
        setenv("MFINPUTS", temp.path().c_str(), 1);
    }
    const std::string dvi = compile(d.name);
    test_support::Canvas canvas(page_width_300dpi, page_height_300dpi);
    ASSERT_NO_FATAL_FAILURE(open_at_300dpi(dvi));
    for (const platform::RecordedBox& box : host.boxes()) ADD_FAILURE() << box.text;
    for (int page = 0; page < page_count; ++page) {
        SCOPED_TRACE(page + 1);
        erase_client_area();
        ASSERT_EQ(render_page(page), 0);
        const double share = test_support::agreement(test_support::ink_of(canvas.surface),
                                                      test_support::ink_of(dvipng_page(dvi, page)));
        std::printf("%s page %d: %.4f of either's ink near the other's\n", d.name, page + 1, share);
        EXPECT_GE(share, required_share);
    }
    EXPECT_EQ(glyphs_off_their_tfm_files(), "");
    unsetenv("MFINPUTS");
}

INSTANTIATE_TEST_SUITE_P(Documents, OutlineDocuments,
                         ::testing::Values(Document{"sample2e-lm", false},
                                           Document{"sample2e-times", false},
                                           Document{"sample2e-palatino", false},
                                           Document{"sizes-lm", false},
                                           Document{"sizes-cm-super", true}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
