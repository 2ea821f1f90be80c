// Reading a PK file's preamble and packet headers: the three packet forms,
// specials between packets, codes past the records, positions past 16 bits,
// and every failure.
#include "fonts/pk_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "font_test_support.h"

namespace {

using font_test::add_packet;
using font_test::Bytes;
using font_test::Packet;
using font_test::pk_preamble;

// Runs read_pk_directory on small PK files built in memory and written to a temporary directory.
// SetUp prepares one font record, read() hands a file to the reader, and the tests then look at
// that record and at the logged messages.
class PkDirectoryTest : public font_test::FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        warnings_suppressed = 0;
        add_font("cmtest", 502);
        font_entry* f = lock_font(current_font);
        // With this size a tfm of 2^20 scales to exactly 655360, because the stored width is tfm x
        // scaled_size / 2^20. The expected widths below rest on it.
        f->scaled_size = 655360;
        // A checksum of 0 keeps the comparison with the preamble quiet, so tests on other subjects
        // see no warning from it.
        f->checksum = 0;
        GlobalUnlock(current_font);
    }

    void set_checksum(uint32 checksum) {
        font_entry* f = lock_font(current_font);
        f->checksum = checksum;
        GlobalUnlock(current_font);
    }

    // Writes the file, names it as the font's file and reads its directory.
    int16 read(const Bytes& file) {
        // Several tests call read() more than once. The handle of the previous call is closed
        // here, before pk_file is overwritten.
        if (pk_file != nullptr) std::fclose(pk_file);
        const std::string path = dir.write("cmtest.pk", file.data);
        font_entry* f = lock_font(current_font);
        // The name is cut to the field's size if it is too long. Expected messages are therefore
        // built from file_name(), which reads back what was stored, and not from path.
        std::snprintf(f->font_file_name, sizeof f->font_file_name, "%s", path.c_str());
        GlobalUnlock(current_font);
        pk_file = std::fopen(path.c_str(), "rb");
        EXPECT_NE(pk_file, nullptr);
        // The reader takes no arguments: it gets its file from pk_file and its font from
        // raster_font. entry() and file_name() look at current_font, so both must name the same
        // font.
        raster_font = current_font;
        return read_pk_directory();
    }

    // The code is used as an index without a check, so it must be below chars_per_font.
    char_entry entry(int code) const { return font_test::read_font(current_font).chars[code]; }
    std::string file_name() const { return font_test::read_font(current_font).font_file_name; }

    font_test::TempDir dir;
};

// Each packet form is checked with values at the edge of what a record holds. In the last two
// cases the tfm products are 10485759.375, cut to 10485759, and 2684354559.375, whose whole part
// becomes -1610612737 as a signed 32-bit value.
TEST_F(PkDirectoryTest, ThreePacketFormsStoreTheirMetrics) {
    struct Case {
        Packet packet;
        // The raster_position in here stays 0 and is not compared. The real one depends on the
        // file being built and comes from positions.
        char_entry expected;
    };
    const Case cases[] = {
        // Short form: dm in whole pixels, one-byte signed offsets; one design size of tfm.
        {{Packet::short_form, 65, 1 << 20, 7, 12, 20, -2, 19, 10},
         {12, 20, -2, 19, 0, 655360, 7, 0}},
        // Extended short form: two-byte fields, w of 300 capped at 254.
        {{Packet::extended_short, 66, 0x80000, 40, 300, 255, -300, 1000, 20},
         {254, 254, -300, 1000, 0, 327680, 40, 0}},
        // Long form: dx of 6.5 pixels rounds to 7.
        {{Packet::long_form, 67, 0xFFFFFF, 6 * 65536 + 32768, 3, 4, 70000, -5, 3},
         {3, 4, static_cast<int16>(70000 - 65536), -5, 0, 10485759, 7, 0}},
        // Long form: dx of -1.5 pixels gives -1; a huge tfm is taken unsigned.
        {{Packet::long_form, 68, 0xFFFFFFFFu, -(65536 + 32768), 255, 256, 0, 0, 0},
         {254, 254, 0, 0, 0, static_cast<int32>(static_cast<uint32>(0xFFFFFFFFull * 655360 >> 20)),
          -1, 0}},
    };
    Bytes file = pk_preamble();
    std::vector<int> positions;
    for (const Case& c : cases) {
        // The size before the packet is added is the offset of its flag byte, and that is what
        // raster_position must hold, not the start of the raster data.
        positions.push_back(file.size());
        add_packet(file, c.packet);
    }
    // Command 245 is the postamble. Without it the same file would be refused, as the failure
    // cases show.
    file.u8(245);
    ASSERT_EQ(read(file), 0);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        const char_entry got = entry(static_cast<int>(cases[k].packet.code));
        const char_entry& want = cases[k].expected;
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.x_offset, want.x_offset);
        EXPECT_EQ(got.y_offset, want.y_offset);
        EXPECT_EQ(got.tfm_width, want.tfm_width);
        EXPECT_EQ(got.pixel_advance, want.pixel_advance);
        EXPECT_EQ(got.raster_position, positions[k]);
    }
    EXPECT_EQ(font_test::read_font(current_font).hppp, 91108);
    // Codes no packet describes keep their initial values.
    EXPECT_EQ(entry(64).raster_position, -1);
    EXPECT_EQ(entry(64).width, 0);
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(PkDirectoryTest, NegativeScaledSizeTruncatesTowardZero) {
    font_entry* f = lock_font(current_font);
    f->scaled_size = -3;
    GlobalUnlock(current_font);
    Bytes file = pk_preamble();
    // The extra 1 matters: with a tfm of exactly 2^20 the product is a whole -3, and division and
    // shift would agree.
    add_packet(file, {Packet::short_form, 1, 0x100001, 1, 1, 1, 0, 0, 1});  // tfm just over 1
    file.u8(245);
    ASSERT_EQ(read(file), 0);
    // -3 x (1 + 2^-20) is -3.000003; a shift would give -4.
    EXPECT_EQ(entry(1).tfm_width, -3);
}

TEST_F(PkDirectoryTest, SpecialsBeforeAndBetweenPacketsAreSkipped) {
    Bytes file = pk_preamble();
    // The operand bytes of command 244 (DE, AD, BE, EF) are all below 240, so a reader that failed
    // to step over them would take one for a packet's flag byte.
    file.u8(240).u8(3).text("abc").u8(246).u8(244).be(0xDEADBEEF, 4);
    const int first = file.size();
    add_packet(file, {Packet::short_form, 10, 0, 5, 2, 2, 0, 0, 4});
    // Together with the 240 above, this covers specials with length fields of one, two, three and
    // four bytes. The length 0 checks that a special without text is passed over too.
    file.u8(241).be(2, 2).text("xy").u8(242).be(1, 3).u8(0).u8(243).be(4, 4).text("four");
    file.u8(246).u8(246);
    const int second = file.size();
    add_packet(file, {Packet::extended_short, 11, 0, 6, 2, 2, 0, 0, 4});
    // The text after 245 would read as packet flags, so success here shows that reading stops at
    // the postamble.
    file.u8(246).u8(245).text("rest is never read");
    ASSERT_EQ(read(file), 0);
    EXPECT_EQ(entry(10).raster_position, first);
    EXPECT_EQ(entry(10).pixel_advance, 5);
    EXPECT_EQ(entry(11).raster_position, second);
    EXPECT_EQ(entry(11).pixel_advance, 6);
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(PkDirectoryTest, LaterPacketOfOneCodeWinsAndEmptyFontReadsCleanly) {
    Bytes file = pk_preamble();
    add_packet(file, {Packet::short_form, 20, 0, 1, 1, 1, 0, 0, 1});
    const int later = file.size();
    add_packet(file, {Packet::short_form, 20, 0, 9, 3, 3, 0, 0, 2});
    file.u8(245);
    ASSERT_EQ(read(file), 0);
    // Advance and position must both come from the second packet. A mix of the two would describe
    // a character that is not in the file.
    EXPECT_EQ(entry(20).pixel_advance, 9);
    EXPECT_EQ(entry(20).raster_position, later);

    Bytes empty = pk_preamble().u8(245);
    // A new font gives fresh records. The old one still holds code 20 and would fail the loop
    // below.
    add_font("cmempty", 502);
    ASSERT_EQ(read(empty), 0);
    for (int code = 0; code < chars_per_font; ++code) EXPECT_EQ(entry(code).raster_position, -1);
    EXPECT_TRUE(host.boxes().empty());
}

// A file whose one packet starts at 32000 and ends exactly at `end`: an xxx3
// special fills the gap after the preamble.
Bytes file_with_packet_ending_at(int end, std::uint32_t code = 5) {
    constexpr int packet_start = 32000;
    constexpr int before_fields = 4;  // flag, pl (2 bytes) and cc of the extended form
    constexpr int fields = 13;
    Bytes file = pk_preamble();
    const int gap = packet_start - file.size();
    // The special's command byte and three-byte length take 4 bytes of the gap, so its text is gap
    // - 4 zeros and the packet begins exactly at 32000.
    file.u8(242).be(static_cast<std::uint32_t>(gap - 4), 3).repeat(0, gap - 4);
    Packet p{Packet::extended_short, code, 1 << 20, 4, 2, 2, 0, 0, 0};
    // The raster takes what is left up to the end: for 32766 that is 32766 - 32000 - 4 - 13 = 749
    // bytes, for 65600 it is 33583.
    p.raster = end - packet_start - before_fields - fields;
    add_packet(file, p);
    return file;
}

TEST_F(PkDirectoryTest, PacketsEndAnywhereA32BitPositionReaches) {
    // The first two ends lie at the limit of a signed 16-bit number, the last lies past an
    // unsigned one.
    for (int end : {32766, 32767, 65600}) {
        SCOPED_TRACE(end);
        add_font("cmlong", 502);
        Bytes file = file_with_packet_ending_at(end);
        // Checks the helper itself before 245 is appended; a wrong size would mean the intended
        // boundary is not being tested.
        ASSERT_EQ(file.size(), end);
        file.u8(245);
        EXPECT_EQ(read(file), 0);
        EXPECT_EQ(entry(5).raster_position, 32000);
        EXPECT_TRUE(host.boxes().empty());
    }

    // One that no 32-bit position reaches: the metrics were stored before the
    // test, the position was not.
    Packet beyond{Packet::long_form, 6, 1 << 20, 4 << 16, 1, 1, 0, 0, 0};
    // Overrides only the length the packet declares. From any start after the preamble, 2^31 more
    // bytes lead past the largest signed 32-bit position.
    beyond.length = 0x80000000ll;
    add_font("cmlong", 502);
    font_entry* f = lock_font(current_font);
    // The new font needs its own scaled size for the tfm_width check below; SetUp set it only on
    // the first font.
    f->scaled_size = 655360;
    GlobalUnlock(current_font);
    Bytes file = pk_preamble();
    add_packet(file, beyond);
    EXPECT_EQ(read(file.u8(245)), -1);
    EXPECT_EQ(warnings(), std::vector<std::string>{font_test::warning_text("Font file too long")});
    EXPECT_EQ(entry(6).pixel_advance, 4);
    EXPECT_EQ(entry(6).tfm_width, 655360);
    EXPECT_EQ(entry(6).raster_position, -1);
}

// Codes 128..255 fill their records; the long form's codes of 256 and more
// are passed over with one warning, and the font is kept.
TEST_F(PkDirectoryTest, CodesPastTheRecordsAreSkippedWithOneWarning) {
    Bytes file = pk_preamble();
    add_packet(file, {Packet::long_form, 256, 0, 1 << 16, 1, 1, 0, 0, 1});
    add_packet(file, {Packet::short_form, 128, 0, 2, 1, 1, 0, 0, 1});
    // As a signed number this code is -1, which would pass a plain "less than 256" test and index
    // before the records.
    add_packet(file, {Packet::long_form, 0xFFFFFFFFu, 0, 1 << 16, 1, 1, 0, 0, 1});
    add_packet(file, {Packet::extended_short, 255, 0, 3, 1, 1, 0, 0, 1});
    // A good packet after both skipped ones shows that skipping lands on the next flag byte.
    add_packet(file, {Packet::long_form, 200, 0, 5 << 16, 1, 1, 0, 0, 1});
    EXPECT_EQ(read(file.u8(245)), 0);
    EXPECT_EQ(warnings(), std::vector<std::string>{font_test::warning_text(
                              " PK font file character number is too big for me")});
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(entry(128).pixel_advance, 2);
    EXPECT_EQ(entry(255).pixel_advance, 3);
    EXPECT_EQ(entry(200).pixel_advance, 5);
    EXPECT_EQ(entry(0).raster_position, -1);  // 256 is not code 0
    EXPECT_GT(entry(255).raster_position, 0);
}

TEST_F(PkDirectoryTest, FailuresGiveTheirMessages) {
    const std::string bad_file = "skpkspec():  Bad PK font file [";
    struct Case {
        const char* what;
        Bytes file;
        std::string warning;  // empty: none
        bool bad_file_error;
    };
    // Builds a preamble followed by the given bytes, for cases that fail before any packet is
    // read.
    auto after_preamble = [](std::initializer_list<int> bytes) {
        Bytes b = pk_preamble();
        for (int x : bytes) b.u8(x);
        return b;
    };
    auto with_packet = [](Packet p, bool post) {
        Bytes b = pk_preamble();
        add_packet(b, p);
        if (post) b.u8(245);
        return b;
    };
    Packet huge_long{Packet::long_form, 1, 0, 0, 1, 1, 0, 0, 0};
    huge_long.length = 0x80000000ll;
    Packet huger_long = huge_long;
    // Taken as a signed 32-bit value this length is -16, which would move the position backwards
    // instead of past the limit.
    huger_long.length = 0xFFFFFFF0ll;
    const Case cases[] = {
        {"long pl of 2^31", with_packet(huge_long, true), "Font file too long", false},
        {"long pl of 2^32 - 16", with_packet(huger_long, true), "Font file too long", false},
        {"xxx4 past the end", after_preamble({243, 0xFF, 0xFF, 0xFF, 0xF0, 245}), "", true},
        {"xxx4 of 2^31", after_preamble({243, 0x80, 0, 0, 0, 245}), "", true},
        {"command 247", after_preamble({247, 245}), "", true},
        {"command 250 between packets",
         [] {
             Bytes b = pk_preamble();
             // A valid packet comes first, so the bad command is met where the reader looks for
             // the next packet.
             add_packet(b, {Packet::short_form, 3, 0, 1, 1, 1, 0, 0, 1});
             b.u8(250);
             return b;
         }(),
         "", true},
        {"no post after the last packet",
         with_packet({Packet::short_form, 3, 0, 1, 1, 1, 0, 0, 1}, false), "", true},
        {"truncated inside a packet",
         [] {
             Bytes b = pk_preamble();
             // The bytes are a short-form flag, a length of 20, code 3 and the first byte of the
             // tfm width, where the file ends.
             b.u8(0).u8(20).u8(3).u8(0);
             return b;
         }(),
         "", true},
        {"preamble only", pk_preamble(), "", true},
        {"cut inside the preamble",
         [] {
             Bytes b = pk_preamble();
             b.data.resize(10);
             return b;
         }(),
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the messages of the previous case, since the checks below compare the whole list.
        host.clear_log();
        add_font("cmbad", 502);
        EXPECT_EQ(read(c.file), -1);
        if (c.warning.empty()) {
            EXPECT_TRUE(warnings().empty());
        } else {
            EXPECT_EQ(warnings(), std::vector<std::string>{font_test::warning_text(c.warning)});
        }
        // A case expects either the warning or the error, and the other list must stay empty.
        if (c.bad_file_error) {
            EXPECT_EQ(errors(), std::vector<std::string>{bad_file + file_name() + "]"});
        } else {
            EXPECT_TRUE(errors().empty());
        }
    }
}

TEST_F(PkDirectoryTest, ChecksumWarningPutsThePkChecksumFirst) {
    set_checksum(0x12345678);
    // The top bit is set, so printing this checksum as signed would show a negative number. The
    // font's smaller one shows the zero padding in decimal and octal.
    Bytes file = pk_preamble(0x9ABCDEF0);
    file.u8(245);
    EXPECT_EQ(read(file), 0);  // reading goes on
    const std::string expected =
        " font [" + file_name() +
        "] has checksum = 10#2596069104 [16#9abcdef0] [8#23257157360] different from DVI checksum "
        "= 10#0305419896 [16#12345678] [8#02215053170].  TeX preloaded .fmt file is probably "
        "out-of-date with respect to new fonts.";
    EXPECT_EQ(warnings(), std::vector<std::string>{font_test::warning_text(expected)});

    // No warning when either checksum is 0, or when they agree.
    const std::pair<uint32, uint32> quiet[] = {{0, 5}, {5, 0}, {7, 7}};
    // The first number goes into the font record and the second into the file's preamble.
    for (const auto& [dvi, pk] : quiet) {
        host.clear_log();
        add_font("cmquiet", 502);
        set_checksum(dvi);
        EXPECT_EQ(read(pk_preamble(pk).u8(245)), 0);
        EXPECT_TRUE(host.boxes().empty()) << dvi << " " << pk;
    }
}

TEST_F(PkDirectoryTest, RealMetafontFiles) {
    const std::string root = font_test::fixture_pk_root();
    // These files already exist on disk, so they are opened directly and read() with its temporary
    // copy is not used.
    pk_file = std::fopen((root + "100/cmr10.pk").c_str(), "rb");
    ASSERT_NE(pk_file, nullptr);
    raster_font = current_font;
    ASSERT_EQ(read_pk_directory(), 0);
    const font_entry f = font_test::read_font(current_font);
    EXPECT_EQ(f.hppp, 91108);
    int described = 0;
    // A record starts with position -1, so any position of 0 or more counts as a character the
    // file described.
    for (const char_entry& c : f.chars) described += c.raster_position >= 0 ? 1 : 0;
    EXPECT_EQ(described, 128);
    EXPECT_GT(f.chars['A'].pixel_advance, 0);
    EXPECT_TRUE(host.boxes().empty());
    std::fclose(pk_file);

    // A 256-character font, and files longer than 32766 bytes.
    struct {
        const char* file;
        int described;
        bool longer_than_32766;
    } const cases[] = {{"100/ecrm1000.pk", 256, false},
                       {"1178/cmti10.pk", 128, true},
                       {"360/ecbx2488.pk", 256, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        add_font("ec", 502);
        pk_file = std::fopen((root + c.file).c_str(), "rb");
        ASSERT_NE(pk_file, nullptr);
        raster_font = current_font;
        EXPECT_EQ(read_pk_directory(), 0);
        const font_entry e = font_test::read_font(current_font);
        int count = 0, past_16_bits = 0;
        for (const char_entry& ch : e.chars) {
            count += ch.raster_position >= 0 ? 1 : 0;
            // Counts packets that start past the 16-bit range; the built files above only end
            // there.
            past_16_bits += ch.raster_position > 32766 ? 1 : 0;
        }
        EXPECT_EQ(count, c.described);
        EXPECT_EQ(past_16_bits > 0, c.longer_than_32766);
        EXPECT_TRUE(host.boxes().empty());
        std::fclose(pk_file);
        // read() closes any pk_file that is not null, so a closed handle must not be left in it.
        pk_file = nullptr;
    }
}

}  // namespace
