// Font definitions read from a DVI stream: the record, its resolution and PK
// file, the directory, and every way a definition can fail.
#include "fonts/font_definition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "font_test_support.h"
#include "fonts/pk_copies.h"
#include "fonts/pk_directory.h"

namespace {

using font_test::Bytes;
using font_test::warning_text;

// Writes the rest of a fnt_def to a temporary file, lets define_font read it, and compares the
// font record, the PK file chosen and the boxes shown. Settings such as dvi_mag, font_resolution
// and font_path are globals that must be set before define() is called; results come back through
// globals too, mainly current_font and font_list. FontTest resets this state around each test,
// closes the streams and frees the records.
const std::string root = font_test::fixture_pk_root();
constexpr int sentinel = 0xA5;  // the byte after the definition

// Members stand in the order the tests' brace lists use: checksum, s, d, area, name. The default
// sizes are 10 pt in scaled points, 10 x 65536 = 655360, and equal s and d mean an unmagnified
// font.
struct Definition {
    std::uint32_t checksum = 0;
    std::uint32_t s = 655360;
    std::uint32_t d = 655360;
    std::string area;
    std::string name = "cmr10";
};

class FontDefinitionTest : public font_test::FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        warnings_suppressed = 0;
        dvi_mag = 1000;
        std::snprintf(font_path, sizeof font_path, "%s", root.c_str());
        std::snprintf(subst_file_name, sizeof subst_file_name, "%s", "/nonexistent/fonts.sub");
    }

    // Writes the rest of a fnt_def and a sentinel byte, and defines the font.
    int16 define(const Definition& def, int32 number = 0) {
        Bytes b;
        b.be(def.checksum, 4).be(def.s, 4).be(def.d, 4);
        b.u8(static_cast<int>(def.area.size())).u8(static_cast<int>(def.name.size()));
        b.text(def.area).text(def.name).u8(sentinel);
        // A test may define several fonts, so the previous stream is closed before def.bin is
        // written anew; FontTest::TearDown closes the last one.
        if (dvi_file != nullptr) std::fclose(dvi_file);
        dvi_file = std::fopen(dir.write("def.bin", b.data).c_str(), "rb");
        const int16 result = define_font(number);
        // The next byte is the sentinel only if define_font consumed exactly its definition. This
        // is checked for failing definitions too, which must also leave the stream at the
        // following byte.
        EXPECT_EQ(std::fgetc(dvi_file), sentinel) << "the DVI stream is out of step";
        return result;
    }

    font_entry font() const { return font_test::read_font(current_font); }

    font_test::TempDir dir;
};

TEST_F(FontDefinitionTest, UnmagnifiedFontInUnmagnifiedDocument) {
    ASSERT_EQ(define({1274110073, 655360, 655360, "", "cmr10"}, 12), 0);
    const font_entry f = font();
    EXPECT_EQ(font_list, current_font);
    EXPECT_EQ(raster_font, current_font);
    EXPECT_EQ(f.next, 0);
    EXPECT_EQ(f.font_number, 12);
    EXPECT_EQ(f.checksum, 1274110073u);
    EXPECT_EQ(f.scaled_size, 655360);
    EXPECT_EQ(f.design_size, 655360);
    // A sixth of the scaled size with the fraction dropped: 655360 / 6 = 109226.67.
    EXPECT_EQ(f.space, 109226);
    EXPECT_EQ(f.resolution, 502);
    EXPECT_STREQ(f.font_name, "cmr10");
    EXPECT_EQ(f.name_length, 5);
    EXPECT_EQ(f.area_length, 0);
    EXPECT_EQ(std::string(f.font_file_name), root + "100/cmr10.pk");
    EXPECT_EQ(f.file, pk_file);
    EXPECT_EQ(f.hppp, 91108);
    EXPECT_GE(f.chars['a'].raster_position, 0);
    EXPECT_GT(f.chars['a'].tfm_width, 0);
    EXPECT_TRUE(host.boxes().empty());  // checksums agree
}

// The resolution takes the size ratio to a table entry (our tree's
// directories); the density keeps it exact, as dvips and dvipng have it.
TEST_F(FontDefinitionTest, ResolutionFromSizeRatioDocumentMagAndSize) {
    // Sizes and resolutions count fifths of a dpi, so 502 is 100.4 dpi. The ratio s / d goes to a
    // table entry for the resolution but stays exact for the density: scaled 2000 gives 502 x
    // 2.0736 = 1041 against 100.4 x 2 = 200.8. A document mag uses the table for both, hence 100.4
    // x 2.0736 = 208.19. In the last two rows 0xFFFFFFFF counts as 4294967295 for s but as -1 for
    // d.
    const struct {
        const char* what;
        std::uint32_t s, d;
        int32 mag;
        int32 size;
        int32 resolution;
        double density;
        const char* file;
    } cases[] = {
        {"magstep 1 at 100dpi", 786432, 655360, 1000, 502, 602, 120.48, "121/cmr10.pk"},
        {"document mag 1200", 655360, 655360, 1000 * 6 / 5, 502, 602, 120.48, "121/cmr10.pk"},
        {"Size 300dpi", 655360, 655360, 1000, 1500, 1500, 300, "300/cmr10.pk"},
        {"scaled 1033 at 300dpi: the table's 1042, exactly 309.9", 676987, 655360, 1000, 1500,
         1563, 309.9, "300/cmr10.pk"},
        {"600 dpi for paper: no 600/ here nor TeX, the table's 597", 655360, 655360, 1000, 3000,
         3000, 600, "597/cmr10.pk"},
        {"scaled 2000 is taken as 2.0736", 1310720, 655360, 1000, 502, 1041, 200.8,
         "208/cmr10.pk"},
        {"document mag 2000 is taken as 2.0736 by the page, and by the density", 655360, 655360,
         2000, 502, 1041, 208.19, "208/cmr10.pk"},
        {"design size 0 is unmagnified", 655360, 0, 1000, 502, 502, 100.4, "100/cmr10.pk"},
        {"huge ratio saturates to the top", 0xFFFFFFFFu, 1, 1000, 502, 2956, 100.4 * 0xFFFFFFFFu,
         "597/cmr10.pk"},
        {"negative design size goes to the top", 655360, 0xFFFFFFFFu, 1000, 502, 2956,
         -100.4 * 655360, "597/cmr10.pk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dvi_mag = c.mag;
        font_resolution = c.size;
        Definition def;
        def.s = c.s;
        def.d = c.d;
        ASSERT_EQ(define(def), 0);
        EXPECT_EQ(font().resolution, c.resolution);
        // The tolerance is relative because densities run from about 100 to above 10^11, and fabs
        // keeps it positive for the negative density.
        EXPECT_NEAR(font().density, c.density, std::fabs(c.density) * 1e-4);
        EXPECT_EQ(std::string(font().font_file_name), root + c.file);
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(FontDefinitionTest, LaterDefinitionOfANumberIsFoundFirst) {
    ASSERT_EQ(define({0, 655360, 655360, "", "cmr10"}, 7), 0);
    HGLOBAL first = current_font;
    ASSERT_EQ(define({0, 655360, 655360, "", "cmbx10"}, 7), 0);
    EXPECT_NE(current_font, first);
    EXPECT_EQ(font_list, current_font);
    // The new record goes in at the head and the old one stays linked behind it, so a search from
    // font_list meets the later definition of number 7 first.
    EXPECT_EQ(font().next, first);
    EXPECT_STREQ(font().font_name, "cmbx10");
    EXPECT_EQ(font_test::read_font(first).font_number, 7);
}

TEST_F(FontDefinitionTest, LongAreaAndNameAreReadInFullAndCut) {
    Definition def;
    def.area = std::string(255, 'a');
    def.name = std::string(255, 'n');
    ASSERT_EQ(define(def), 0);  // no file: not a failure
    const font_entry f = font();
    // The record keeps area and name joined in 256 characters, so one n of the name is left, while
    // the two length fields below still hold the full 255.
    EXPECT_EQ(std::string(f.font_name), std::string(255, 'a') + "n");
    EXPECT_EQ(f.area_length, 255);
    EXPECT_EQ(f.name_length, 255);
    EXPECT_EQ(f.file, nullptr);
    EXPECT_EQ(f.hppp, 0);
}

TEST_F(FontDefinitionTest, MissingFontStaysDefinedWithoutCharacters) {
    ASSERT_EQ(define({0, 655360, 655360, "", "cmss10"}), 0);
    const font_entry f = font();
    EXPECT_EQ(f.hppp, 0);
    EXPECT_STREQ(f.font_file_name, "");
    for (const char_entry& c : f.chars) {
        EXPECT_EQ(c.raster_position, -1);
        EXPECT_EQ(c.width, 0);
    }
    EXPECT_EQ(warnings(),
              std::vector<std::string>{warning_text(
                  "Font file [cmss10 [mag 502]] could not be opened; 0 font files are open\n"
                  "Proceeding with zero size characters for this font")});
}

TEST_F(FontDefinitionTest, NoMemoryForTheRecord) {
    platform::set_allocation_limit(static_cast<long long>(platform::allocated_bytes()));
    EXPECT_EQ(define({}), 1);
    EXPECT_EQ(font_list, 0);
    EXPECT_EQ(errors(), std::vector<std::string>{" No allocable memory space left for font_entry"});
}

TEST_F(FontDefinitionTest, InvalidPkFilesStopTheDefinition) {
    std::snprintf(font_path, sizeof font_path, "%s", dir.path().c_str());
    Bytes unreachable_end = font_test::pk_preamble();
    font_test::Packet huge{font_test::Packet::long_form, 130};
    // 2^31 is one more than a signed 32-bit position can hold, and only the long form has a
    // four-byte length field to carry it.
    huge.length = 0x80000000ll;
    font_test::add_packet(unreachable_end, huge);
    unreachable_end.u8(245);
    // A PK file starts with 247 and the format id 89, so the 88 in the third row is refused
    // although the first byte is right.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string warning;
    } cases[] = {
        {"text file", {'h', 'e', 'l', 'l', 'o'}, ""},
        {"empty file", {}, ""},
        {"pre without id", {247, 88, 0}, ""},
        {"packet end past any position", unreachable_end.data, "Font file too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear_log();
        forget_pk_copies();  // each case is another document's file
        const std::string path = dir.write("100/cmbad.pk", c.bytes);
        EXPECT_EQ(define({0, 655360, 655360, "", "cmbad"}), 1);
        std::vector<std::string> expected_warnings;
        if (!c.warning.empty()) expected_warnings.push_back(warning_text(c.warning));
        EXPECT_EQ(warnings(), expected_warnings);
        EXPECT_EQ(errors(),
                  std::vector<std::string>{" Font file [" + path + "] is not a valid PK file"});
        EXPECT_EQ(font_list, current_font);  // the record stays
    }
}

// PK files past 32766 bytes load at every Size: cmti10 scaled 5000 from
// directory 1178 at 300dpi and 518 at 100dpi.
TEST_F(FontDefinitionTest, LongFixtureFilesLoad) {
    // Here s / d is 3276800 / 655360 = 5, so the exact densities are 1500 and 502 dpi, and the
    // expected files come from directories of other densities.
    struct {
        int32 resolution;
        const char* file;
    } const cases[] = {{1500, "1178/cmti10.pk"}, {502, "518/cmti10.pk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        font_resolution = c.resolution;
        host.clear_log();
        EXPECT_EQ(define({4244645690u, 3276800, 655360, "", "cmti10"}), 0);
        EXPECT_EQ(std::string(font().font_file_name), root + c.file);
        EXPECT_TRUE(host.boxes().empty());
    }
}

}  // namespace
