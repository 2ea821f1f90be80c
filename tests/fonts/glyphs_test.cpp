// The glyph decoder on hand-made PK packets (packed numbers, repeat counts,
// bitmap form, broken data), the raster blocks, and drawing glyphs into a
// client area.
#include "fonts/glyphs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fonts/font_records.h"
#include "fonts/pk_directory.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "support/bytes.h"
#include "support/canvas.h"
#include "support/files.h"
#include "support/font_records.h"
#include "support/fresh_start.h"

namespace {

using test_support::Bytes;
using test_support::Canvas;

std::vector<int> nybbles_to_bytes(const std::vector<int>& nybbles) {
    std::vector<int> bytes;
    for (std::size_t k = 0; k < nybbles.size(); k += 2) {
        int low = k + 1 < nybbles.size() ? nybbles[k + 1] : 0;
        bytes.push_back(nybbles[k] << 4 | low);
    }
    return bytes;
}

// The PK packing of n >= 1 for dyn_f 8, used only to finish a raster.
std::vector<int> packed(int n) {
    if (n <= 8) return {n};
    if (n <= 88) return {(n - 9) / 16 + 9, (n - 9) % 16};
    std::vector<int> digits;
    for (int j = n - 73; j > 0; j /= 16) digits.insert(digits.begin(), j % 16);
    std::vector<int> out(digits.size() - 1, 0);
    out.insert(out.end(), digits.begin(), digits.end());
    return out;
}

using test_support::cat;

class GlyphTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::start_fresh(host);
        current_font = test_support::new_font(0, 1000, 1);
        raster_font = current_font;
        file.repeat(0, 3);  // packets do not start at 0
    }
    void TearDown() override {
        platform::set_allocation_limit(-1);
        if (pk_file) std::fclose(pk_file);
        pk_file = nullptr;
        test_support::free_fonts();
        platform::set_host(nullptr);
    }

    char_entry& entry(uint8 c) {
        auto* font = static_cast<font_entry*>(GlobalLock(current_font));
        GlobalUnlock(current_font);
        return font->chars[c];
    }
    // A short-form packet for character c: flag, length, cc, tfm, dm, w, h,
    // hoff, voff, raster.
    void add_packet(uint8 c, int flag, int width, int height, const std::vector<int>& raster) {
        char_entry& ce = entry(c);
        ce.width = static_cast<uint8>(width);
        ce.height = static_cast<uint8>(height);
        ce.raster_position = static_cast<int32>(file.size());
        file.u8(flag).u8(static_cast<int>(raster.size()) + 9).u8(c).repeat(0, 4);
        file.u8(width).u8(height).repeat(0, 2);
        for (int byte : raster) file.u8(byte);
    }
    void open_file() {
        if (pk_file) std::fclose(pk_file);
        pk_file = test_support::memory_stream(file.data);
    }
    // The block of character c as rows of words (empty when there is none).
    std::vector<std::vector<uint32>> rows(uint8 c) {
        const char_entry& ce = entry(c);
        std::vector<std::vector<uint32>> out;
        if (ce.raster == 0) return out;
        int words = raster_words_per_row(ce.width);
        EXPECT_EQ(GlobalSize(ce.raster), static_cast<DWORD>(ce.height * words * 4));
        auto* bytes = static_cast<const uint8*>(GlobalLock(ce.raster));
        for (int r = 0; r < ce.height; ++r) {
            std::vector<uint32> row;
            for (int k = 0; k < words; ++k) {
                const uint8* b = bytes + (r * words + k) * 4;
                row.push_back(uint32{b[0]} << 24 | uint32{b[1]} << 16 | uint32{b[2]} << 8 | b[3]);
            }
            out.push_back(row);
        }
        GlobalUnlock(ce.raster);
        return out;
    }
    bool pixel(uint8 c, int row, int col) {
        return (rows(c)[row][col / 32] >> (31 - col % 32)) & 1;
    }
    std::vector<std::string> box_texts() const {
        std::vector<std::string> texts;
        for (const auto& box : host.boxes()) texts.push_back(box.text);
        return texts;
    }

    platform::HeadlessHost host;
    Bytes file;
};

constexpr int dyn_f_8_black = 0x88;  // dyn_f 8, first run black, short form

TEST_F(GlyphTest, PackedNumbersGiveTheFirstRunLength) {
    struct {
        std::vector<int> nybbles;
        int count;
    } const cases[] = {
        {{8}, 8},
        {{9, 3}, 12},
        {{13, 15}, 88},
        {{0, 1, 0}, 89},         // one leading zero: 16 - 15 + 5 x 16 + 8
        {{0, 0, 1, 0, 0}, 329},  // longer than the 100-pixel width: on into rows 2 to 4
    };
    const int width = 100, height = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        uint8 code = static_cast<uint8>(&c - cases);
        add_packet(code, dyn_f_8_black, width, height,
                   nybbles_to_bytes(cat({c.nybbles, packed(width * height - c.count)})));
        open_file();
        load_glyph(code);
        int wrong = 0;
        for (int p = 0; p < width * height; ++p)
            wrong += pixel(code, p / width, p % width) != (p < c.count);
        EXPECT_EQ(wrong, 0);
        EXPECT_TRUE(host.boxes().empty());
    }
}

TEST_F(GlyphTest, RepeatCountsStoreTheCompletedRowAgain) {
    struct {
        const char* what;
        std::vector<int> nybbles;
        std::vector<uint32> rows;  // high four bits of each row
    } const cases[] = {
        {"14 then 2: three times", {14, 2, 4, 4}, {0xF, 0xF, 0xF, 0x0}},
        {"15: twice", {15, 4, 8}, {0xF, 0xF, 0x0, 0x0}},
        {"inside the row", {2, 14, 1, 2, 8}, {0xC, 0xC, 0xF, 0xF}},
        {"a later count replaces", {1, 15, 1, 14, 2, 2, 4}, {0xB, 0xB, 0xB, 0x0}},
        {"nested prefixes", {14, 14, 1, 2, 4, 4}, {0xF, 0xF, 0xF, 0x0}},
        {"no row past the last", {14, 8, 4}, {0xF, 0xF, 0xF, 0xF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        uint8 code = static_cast<uint8>(&c - cases);
        add_packet(code, dyn_f_8_black, 4, 4, nybbles_to_bytes(c.nybbles));
        open_file();
        load_glyph(code);
        EXPECT_EQ(decode_glyph(code), 0);  // decodes the same rows again
        std::vector<uint32> high;
        for (const auto& row : rows(code)) high.push_back(row[0] >> 28);
        EXPECT_EQ(high, c.rows);
        EXPECT_TRUE(host.boxes().empty());
    }
}

TEST_F(GlyphTest, BitmapFormIsOneContinuousBitStream) {
    // 3 x 3: 101 010 111, so the second row starts at bit 4 of the first byte.
    add_packet(1, 0xE0, 3, 3, {0b10101011, 0b10000000});
    // 40 x 2 across a word boundary: 33 set and 7 clear, then 1 clear and 39 set.
    std::vector<int> bits(80, 0);
    for (int k = 0; k < 33; ++k) bits[k] = 1;
    for (int k = 41; k < 80; ++k) bits[k] = 1;
    std::vector<int> bytes(10, 0);
    for (int k = 0; k < 80; ++k) bytes[k / 8] |= bits[k] << (7 - k % 8);
    add_packet(2, 0xE8, 40, 2, bytes);
    open_file();
    load_glyph(1);
    load_glyph(2);
    using Rows = std::vector<std::vector<uint32>>;
    EXPECT_EQ(rows(1), (Rows{{0xA0000000}, {0x40000000}, {0xE0000000}}));
    EXPECT_EQ(rows(2), (Rows{{0xFFFFFFFF, 0x80000000}, {0x7FFFFFFF, 0xFF000000}}));
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(GlyphTest, EachRasterIsSizedByItsOwnWidth) {
    // Wide, narrow, wide again: each block and row follows its own character.
    add_packet(10, dyn_f_8_black, 40, 2, nybbles_to_bytes(cat({packed(80)})));
    add_packet(11, dyn_f_8_black, 10, 3, nybbles_to_bytes(cat({packed(30)})));
    add_packet(12, dyn_f_8_black, 70, 1, nybbles_to_bytes(cat({packed(70)})));
    open_file();
    for (uint8 c : {10, 11, 12}) load_glyph(c);
    using Rows = std::vector<std::vector<uint32>>;
    EXPECT_EQ(rows(10), (Rows{{0xFFFFFFFF, 0xFF000000}, {0xFFFFFFFF, 0xFF000000}}));
    EXPECT_EQ(rows(11), (Rows{{0xFFC00000}, {0xFFC00000}, {0xFFC00000}}));
    EXPECT_EQ(rows(12), (Rows{{0xFFFFFFFF, 0xFFFFFFFF, 0xFC000000}}));
}

TEST_F(GlyphTest, BrokenRastersEndWithTheWarning) {
    warnings_suppressed = 0;
    struct {
        const char* what;
        std::vector<int> raster;
        bool at_end;               // nothing follows the packet in the file
        std::vector<uint32> rows;  // high four bits of each row; the height
    } const cases[] = {
        // Black 6 fills the only row and begins another that never ends.
        {"run past the last row", nybbles_to_bytes({6}), false, {0xF}},
        // One row, then the file ends: every nybble past it reads 15.
        {"end of file in the raster", nybbles_to_bytes({4}), true, {0xF, 0x0}},
        {"end of file at the raster", {}, true, {0x0, 0x0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear_log();
        file = Bytes();
        file.repeat(0, 3);
        add_packet(20, dyn_f_8_black, 4, c.rows.size(), c.raster);
        if (!c.at_end) file.repeat(0, 8);
        open_file();
        load_glyph(20);
        EXPECT_EQ(box_texts(), std::vector<std::string>{
                                   " Bad PK font file--more bits than required\nIgnore further "
                                   "warnings?"});
        std::vector<uint32> high;
        for (const auto& row : rows(20)) high.push_back(row[0] >> 28);
        EXPECT_EQ(high, c.rows);
        host.clear_log();
        EXPECT_EQ(decode_glyph(20), -1);
        GlobalFree(entry(20).raster);
        entry(20).raster = 0;
    }
}

TEST_F(GlyphTest, PacketBeyondTheFileEndsWithTheWarning) {
    warnings_suppressed = 0;
    add_packet(30, dyn_f_8_black, 8, 8, {});
    open_file();
    for (int32 position : {-2, 65534, 0x7FFFFFF0}) {  // before the file, far past its end
        SCOPED_TRACE(position);
        host.clear_log();
        entry(30).raster_position = position;
        EXPECT_EQ(decode_glyph(30), -1);
        EXPECT_EQ(box_texts().size(), 1u);
    }
}

TEST_F(GlyphTest, OutOfSpaceIsWarnedOncePerDocument) {
    warnings_suppressed = 0;
    add_packet(40, dyn_f_8_black, 4, 1, nybbles_to_bytes({4}));
    add_packet(41, dyn_f_8_black, 4, 1, nybbles_to_bytes({4}));
    open_file();
    platform::set_allocation_limit(static_cast<long long>(platform::allocated_bytes()));
    const std::vector<std::string> once = {
        " Out of space for fonts -\n skipping characters\nIgnore further warnings?"};
    load_glyph(40);
    load_glyph(41);
    EXPECT_EQ(box_texts(), once);
    EXPECT_EQ(entry(40).raster, 0);
    out_of_space_warned = 0;  // a new document
    host.clear_log();
    load_glyph(40);
    EXPECT_EQ(box_texts(), once);
    platform::set_allocation_limit(-1);
    load_glyph(40);
    EXPECT_NE(entry(40).raster, 0);
}

TEST_F(GlyphTest, StoredWordsAreBigEndian) {
    add_packet(50, dyn_f_8_black, 32, 1, nybbles_to_bytes({1, packed(31)[0], packed(31)[1]}));
    open_file();
    load_glyph(50);
    auto* bytes = static_cast<const uint8*>(GlobalLock(entry(50).raster));
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{0x80, 0, 0, 0}));
    GlobalUnlock(entry(50).raster);
}

// A raster filled with a pattern, drawn at a reference point: every pixel
// lands where the offsets put it and 0 bits leave the window as it was.
TEST_F(GlyphTest, DrawingPutsEveryPixelInPlace) {
    Canvas canvas(300, 120);
    struct {
        int width, height, x_offset, y_offset;
    } const cases[] = {{5, 3, 0, 0},  {16, 2, 2, 1},   {17, 2, -3, 4}, {32, 32, 1, 30},
                       {33, 2, 0, 0}, {20, 40, 5, 39}, {254, 3, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        uint32 window = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
        canvas.surface.resize(300, 120, window);
        char_entry& ce = entry(60);
        if (ce.raster) GlobalFree(ce.raster);
        ce.width = static_cast<uint8>(c.width);
        ce.height = static_cast<uint8>(c.height);
        ce.x_offset = static_cast<int16>(c.x_offset);
        ce.y_offset = static_cast<int16>(c.y_offset);
        int words = raster_words_per_row(c.width);
        ce.raster = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, c.height * words * 4);
        auto* bytes = static_cast<uint8*>(GlobalLock(ce.raster));
        auto set = [&](int r, int col) { return (r + col) % 3 == 0; };
        for (int r = 0; r < c.height; ++r)
            for (int col = 0; col < c.width; ++col)
                if (set(r, col)) bytes[r * words * 4 + col / 8] |= 0x80 >> (col % 8);
        GlobalUnlock(ce.raster);
        glyph_x = 20;
        glyph_y = 70;
        int left = glyph_x - c.x_offset;
        int top = client_height - glyph_y - c.y_offset - 1;
        // A pixel of another colour under a 0 bit survives.
        canvas.surface.set(left + 1, top, 0x00FF00);
        draw_glyph(60);
        std::vector<std::string> expected;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 300; ++x) {
                int r = y - top, col = x - left;
                if (r >= 0 && r < c.height && col >= 0 && col < c.width && set(r, col))
                    expected.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        EXPECT_EQ(canvas.ink(), expected);
        EXPECT_EQ(canvas.surface.at(left + 1, top), 0x00FF00u);
    }
}

TEST_F(GlyphTest, NothingIsDrawnWithoutPkDataOrForHighCodes) {
    Canvas canvas(40, 40);
    add_packet(65, dyn_f_8_black, 4, 1, nybbles_to_bytes({4}));
    open_file();
    glyph_x = 10;
    glyph_y = 20;
    draw_glyph(200);
    auto* font = static_cast<font_entry*>(GlobalLock(current_font));
    font->hppp = 0;
    GlobalUnlock(current_font);
    draw_glyph(65);
    EXPECT_TRUE(canvas.ink().empty());
    EXPECT_EQ(entry(65).raster, 0);
}

// Every character of real fonts decodes without a warning.
TEST_F(GlyphTest, RealFontsDecodeCleanly) {
    warnings_suppressed = 0;
    for (const char* dir : {"100", "300"}) {
        SCOPED_TRACE(dir);
        std::string path = std::string(FOLIOVUE_TEST_DATA) + "/fixtures/pk/" + dir + "/cmr10.pk";
        if (pk_file) std::fclose(pk_file);
        pk_file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(pk_file, nullptr);
        auto* font = static_cast<font_entry*>(GlobalLock(current_font));
        font->checksum = 1274110073;
        GlobalUnlock(current_font);
        ASSERT_EQ(read_pk_directory(), 0);
        host.clear_log();
        int decoded = 0;
        for (int c = 0; c < chars_per_font; ++c) {
            if (entry(static_cast<uint8>(c)).width == 0) continue;
            load_glyph(static_cast<uint8>(c));
            ASSERT_NE(entry(static_cast<uint8>(c)).raster, 0);
            ++decoded;
        }
        EXPECT_EQ(decoded, 128);
        EXPECT_TRUE(host.boxes().empty());
        // The letter I of cmr10 has a full-width stem: its middle row is inked.
        const char_entry& ce = entry('I');
        int inked = 0;
        for (int col = 0; col < ce.width; ++col) inked += pixel('I', ce.height / 2, col);
        EXPECT_GT(inked, 0);
        for (char_entry& each : static_cast<font_entry*>(GlobalLock(current_font))->chars) {
            if (each.raster) GlobalFree(each.raster);
            each.raster = 0;
        }
        GlobalUnlock(current_font);
    }
}

}  // namespace

namespace {

// A raster larger than the 254 x 254 pixels its record keeps is decoded with
// its own row length and cut, not read with the record's and garbled.
TEST_F(GlyphTest, RastersWiderThanTheRecordAreCutNotGarbled) {
    // Extended short form, bitmap (dyn_f 14): 300 x 2 pixels, the first row
    // all ink, the second ten pixels of ink.
    char_entry& ce = entry(40);
    ce.width = 254;
    ce.height = 2;
    ce.raster_position = static_cast<int32>(file.size());
    std::vector<int> bits(600, 0);
    for (int k = 0; k < 310; ++k) bits[k] = 1;
    std::vector<int> raster;
    for (std::size_t k = 0; k < bits.size(); k += 8) {
        int byte = 0;
        for (int b = 0; b < 8; ++b) byte = byte << 1 | bits[k + b];
        raster.push_back(byte);
    }
    file.u8(0xE4).u16(static_cast<std::uint32_t>(raster.size()) + 14).u8(40);
    file.repeat(0, 3).u16(0).u16(300).u16(2).u16(0).u16(0);
    for (int byte : raster) file.u8(byte);
    open_file();
    load_glyph(40);

    std::vector<uint32> full(8, 0xFFFFFFFF);
    full[7] = 0xFFFFFFFC;  // 254 = 7 x 32 + 30 pixels
    std::vector<uint32> ten(8, 0);
    ten[0] = 0xFFC00000;
    EXPECT_EQ(rows(40), (std::vector<std::vector<uint32>>{full, ten}));
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(GlyphTest, HeaderCutByTheEndOfTheFileIsASkipFailure) {
    warnings_suppressed = 0;
    char_entry& ce = entry(41);
    ce.width = ce.height = 4;
    ce.raster_position = static_cast<int32>(file.size());
    file.u8(0x88).u8(20).u8(41).repeat(0, 3);  // the header stops after tfm
    open_file();
    EXPECT_EQ(decode_glyph(41), -1);
    EXPECT_EQ(box_texts(), std::vector<std::string>{
                               "FSEEK() failure for PK font file character raster\nIgnore further "
                               "warnings?"});
}

}  // namespace

namespace {

// The packet at a character's position need not match its record (a PK file
// rewritten since its directory was read, or a raster beyond 254 pixels):
// decoding follows the packet, stores what the record has room for, and ends.
TEST_F(GlyphTest, PacketsWhoseSizeDiffersFromTheRecordDecodeAndEnd) {
    warnings_suppressed = 0;
    const std::vector<int> long_run = nybbles_to_bytes({0, 0, 0, 7, 15, 0, 0});  // 32585
    struct {
        const char* what;
        int flag;  // dyn_f 8, first run black; the low bits give the header form
        std::uint32_t width, height;
        int record_width, record_height;
        std::vector<int> raster;
        int16 result;
        std::vector<uint32> rows;  // first word of each row of the block
    } const cases[] = {
        {"no columns", 0x88, 0, 4, 4, 2, nybbles_to_bytes({4, 4}), 0, {0, 0}},
        {"fewer rows", 0x88, 4, 1, 4, 2, nybbles_to_bytes({4}), 0, {0xF0000000, 0}},
        // 254 full rows of a 300-row raster: what follows them is never read.
        {"rows past the record", 0x8C, 4, 300, 4, 254, nybbles_to_bytes(packed(4 * 254)), 0,
         std::vector<uint32>(254, 0xF0000000)},
        // One run of 32585 pixels in rows of 300: the three rows kept are
        // full, and the rest of the raster is never read.
        {"300 x 2^32 - 1", 0x8F, 300, 0xFFFFFFFF, 254, 3, long_run, 0, {~0u, ~0u, ~0u}},
        // The same run in a row it does not finish, then the end of the file.
        {"2^32 - 1 square", 0x8F, 0xFFFFFFFF, 0xFFFFFFFF, 254, 3, long_run, -1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear_log();
        file = Bytes();
        file.repeat(0, 3);
        char_entry& ce = entry(70);
        if (ce.raster) GlobalFree(ce.raster);
        ce.raster = 0;
        ce.width = static_cast<uint8>(c.record_width);
        ce.height = static_cast<uint8>(c.record_height);
        ce.raster_position = static_cast<int32>(file.size());
        const int form = c.flag & 7;
        const int field = form <= 3 ? 1 : form <= 6 ? 2 : 4;
        file.u8(c.flag);
        if (form == 7) {
            file.repeat(0, 20);  // pl, cc, tfm, dx, dy
        } else {
            file.repeat(0, field + 1 + 3 + field);  // pl, cc, tfm, dm
        }
        file.be(c.width, field).be(c.height, field).repeat(0, 2 * field);
        for (int byte : c.raster) file.u8(byte);
        open_file();
        load_glyph(70);
        std::vector<uint32> first;
        for (const auto& row : rows(70)) first.push_back(row[0]);
        EXPECT_EQ(first, c.rows);
        EXPECT_EQ(box_texts().size(), c.result == 0 ? 0u : 1u);
        EXPECT_EQ(decode_glyph(70), c.result);
    }
}

}  // namespace
