// Big-endian numbers of 1 to 4 bytes from a buffered stream, as DVI and PK
// files store them. At the end of the file every byte reads as 255.
#pragma once

#include "core/state.h"

// n = 1..4 bytes as an unsigned number (for n = 4 the plain 32-bit pattern).
// Any other n reads nothing and returns 0.
int32 get_unsigned(stream s, uint8 n);
// n = 1..4 bytes as a two's-complement number of 8n bits, sign-extended.
int32 get_signed(stream s, uint8 n);
// n bytes in file order into buffer[0..n-1]; no terminator is written.
void read_bytes(stream s, char* buffer, uint8 n);
