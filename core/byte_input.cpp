// Big-endian numbers and byte runs read from a stream, 255 past its end.
#include "core/byte_input.h"

namespace {

// getc_unlocked takes the byte straight from the stdio buffer; only an empty
// buffer costs a refill. EOF (-1) keeps its low 8 bits, so it reads as 255.
inline uint32 next_byte(stream s) {
    return static_cast<uint32>(getc_unlocked(s)) & 0xFFu;
}

// The n bytes (1..4) big-endian in the low 8n bits; the bits above are 0.
uint32 read_big_endian(stream s, uint8 n) {
    uint32 value = 0;
    for (uint8 i = 0; i < n; ++i) value = (value << 8) | next_byte(s);
    return value;
}

bool valid_width(uint8 n) {
    return n >= 1 && n <= 4;
}

// The int32 with the same 32-bit pattern (two's complement, defined in C++20).
int32 as_int32(uint32 bits) {
    return static_cast<int32>(bits);
}

}  // namespace

int32 get_unsigned(stream s, uint8 n) {
    if (!valid_width(n)) return 0;
    return as_int32(read_big_endian(s, n));
}

int32 get_signed(stream s, uint8 n) {
    if (!valid_width(n)) return 0;
    uint32 value = read_big_endian(s, n);
    const uint32 sign_bit = uint32{1} << (8 * n - 1);
    if (n < 4 && (value & sign_bit) != 0) value |= ~((sign_bit << 1) - 1);
    return as_int32(value);
}

void read_bytes(stream s, char* buffer, uint8 n) {
    for (uint8 i = 0; i < n; ++i) buffer[i] = static_cast<char>(static_cast<uint8>(next_byte(s)));
}
