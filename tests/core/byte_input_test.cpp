// The big-endian readers over real stdio streams: widths, signs, the values
// read at the end of the file, and widths that read nothing.
#include "core/byte_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/files.h"

namespace {

// A stream over the given bytes, closed when the holder goes away.
class ByteStream {
public:
    // memory_stream's result is stored as it comes, null included, so a test that wants a clear
    // failure checks get() against nullptr before reading.
    explicit ByteStream(const std::vector<unsigned char>& bytes)
        : file_(test_support::memory_stream(bytes)) {}
    ~ByteStream() {
        // std::fclose needs a real stream; the guard lets a holder whose stream never opened still
        // be destroyed.
        if (file_) std::fclose(file_);
    }
    // A copy would hold the same stream and close it a second time.
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    stream get() const { return file_; }
    long position() const { return std::ftell(file_); }

private:
    stream file_ = nullptr;
};

struct NumberCase {
    std::vector<unsigned char> bytes;
    uint8 n;
    // The unsigned result is also held in an int32, so a four-byte value with its top bit set
    // comes out negative: FF FF FF FF is -1 here as well as in signed_value.
    int32 unsigned_value;
    int32 signed_value;
};

class NumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTest, ReadsBigEndianWithAndWithoutSign) {
    const NumberCase& c = GetParam();
    // Reading moves the stream on, so each reader gets its own stream over the same bytes.
    ByteStream for_unsigned(c.bytes);
    ByteStream for_signed(c.bytes);
    ASSERT_NE(for_unsigned.get(), nullptr);
    EXPECT_EQ(get_unsigned(for_unsigned.get(), c.n), c.unsigned_value);
    EXPECT_EQ(get_signed(for_signed.get(), c.n), c.signed_value);
    // The position must be n, not the length of the data: the three-byte case read with n = 1 has
    // to stop at 1.
    EXPECT_EQ(for_unsigned.position(), c.n);
    EXPECT_EQ(for_signed.position(), c.n);
}

// Signed values subtract 256 to the power n when the top bit is set: FF FE is 65534 - 65536 = -2,
// and AB is 171 - 256 = -85.
INSTANTIATE_TEST_SUITE_P(
    Widths, NumberTest,
    ::testing::Values(NumberCase{{0x7F}, 1, 127, 127}, NumberCase{{0x80}, 1, 128, -128},
                      NumberCase{{0xFF, 0xFE}, 2, 65534, -2},
                      NumberCase{{0x12, 0x34}, 2, 0x1234, 0x1234},
                      NumberCase{{0x80, 0x00, 0x00}, 3, 8388608, -8388608},
                      NumberCase{{0x7F, 0xFF, 0xFF}, 3, 8388607, 8388607},
                      NumberCase{{0x01, 0x02, 0x03, 0x04}, 4, 0x01020304, 0x01020304},
                      NumberCase{{0x80, 0x00, 0x00, 0x00}, 4, INT32_MIN, INT32_MIN},
                      NumberCase{{0xFF, 0xFF, 0xFF, 0xFF}, 4, -1, -1},
                      // Only the first n bytes are taken.
                      NumberCase{{0xAB, 0xCD, 0xEF}, 1, 0xAB, -85}));

TEST(ByteInputTest, EndOfFileReadsAsBytesOf255AndStaysThere) {
    const int32 unsigned_at_end[] = {255, 65535, 16777215, -1};
    for (uint8 n = 1; n <= 4; ++n) {
        SCOPED_TRACE(static_cast<int>(n));
        ByteStream empty({});
        ASSERT_NE(empty.get(), nullptr);
        EXPECT_EQ(get_unsigned(empty.get(), n), unsigned_at_end[n - 1]);
        EXPECT_EQ(get_signed(empty.get(), n), -1);
        // A further read after the end has been met must give the same filled value.
        EXPECT_EQ(get_unsigned(empty.get(), n), unsigned_at_end[n - 1]);
    }
}

TEST(ByteInputTest, NumberRunningIntoTheEndIsFilledWith255) {
    ByteStream s({0x12});
    // The byte that exists keeps the highest place: 12, then FF and FF for the two absent ones.
    EXPECT_EQ(get_unsigned(s.get(), 3), 0x12FFFF);
}

TEST(ByteInputTest, WidthsOutsideOneToFourReadNothing) {
    for (uint8 n : {uint8{0}, uint8{5}, uint8{255}}) {
        SCOPED_TRACE(static_cast<int>(n));
        ByteStream s({0x81, 0x02});
        EXPECT_EQ(get_unsigned(s.get(), n), 0);
        EXPECT_EQ(get_signed(s.get(), n), 0);
        EXPECT_EQ(s.position(), 0);
        // The refused widths must leave the stream usable, with its first byte still next.
        EXPECT_EQ(get_unsigned(s.get(), 1), 0x81);
    }
}

TEST(ByteInputTest, ReadBytesKeepsFileOrderAndPadsWith255) {
    ByteStream s({'a', 'b', 'c', 'd'});
    // The x filler makes each byte that read_bytes leaves alone visible.
    char buffer[8] = "xxxxxxx";
    read_bytes(s.get(), buffer, 3);
    EXPECT_EQ(std::string(buffer, 4), "abcx");  // no terminator written

    read_bytes(s.get(), buffer, 3);  // one byte left
    EXPECT_EQ(buffer[0], 'd');
    EXPECT_EQ(static_cast<unsigned char>(buffer[1]), 255);
    EXPECT_EQ(static_cast<unsigned char>(buffer[2]), 255);
    EXPECT_EQ(buffer[3], 'x');
}

TEST(ByteInputTest, ReadBytesOfZeroLeavesBufferAndStream) {
    ByteStream s({'a'});
    char buffer[2] = {'x', 'y'};
    read_bytes(s.get(), buffer, 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(buffer[1], 'y');
    EXPECT_EQ(s.position(), 0);
}

TEST(ByteInputTest, ReadBytesTakesTheFullWidthOfItsCount) {
    std::vector<unsigned char> bytes(255);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
    ByteStream s(bytes);
    std::vector<char> buffer(255);
    // Passed through a signed 8-bit type, 255 would become -1 and the copy would fail.
    read_bytes(s.get(), buffer.data(), 255);
    // Where char is signed, 200 would compare as -56 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(buffer[200]), 200);
    EXPECT_EQ(static_cast<unsigned char>(buffer[254]), 254);
    EXPECT_EQ(s.position(), 255);
}

}  // namespace
