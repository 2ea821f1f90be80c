// Files built byte by byte for the tests: numbers big-endian, as DVI and PK
// files store them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace test_support {

// The `n` bytes of `value`, most significant first.
inline std::vector<int> be(std::uint32_t value, int n) {
    std::vector<int> out;
    for (int k = n - 1; k >= 0; --k) out.push_back(static_cast<int>((value >> (8 * k)) & 0xFF));
    return out;
}

// The parts one after another.
inline std::vector<int> cat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

class Bytes {
public:
    Bytes& u8(int b) {
        data.push_back(static_cast<std::uint8_t>(b));
        return *this;
    }
    Bytes& be(std::uint32_t value, int n) {
        for (int b : test_support::be(value, n)) u8(b);
        return *this;
    }
    Bytes& u16(std::uint32_t value) { return be(value, 2); }
    Bytes& u32(std::uint32_t value) { return be(value, 4); }
    Bytes& text(const std::string& s) {
        for (char c : s) u8(static_cast<unsigned char>(c));
        return *this;
    }
    Bytes& repeat(int b, int n) {
        for (int k = 0; k < n; ++k) u8(b);
        return *this;
    }
    std::int32_t size() const { return static_cast<std::int32_t>(data.size()); }

    std::vector<std::uint8_t> data;
};

}  // namespace test_support
