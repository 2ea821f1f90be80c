/*
 * Puts a four-byte length before each message, and takes whole messages back off a buffer that may
 * end inside a frame.
 */
#include "platform/socket/channel_frames.h"

namespace platform {

namespace {

constexpr int bits_per_byte = 8;
constexpr std::uint32_t byte_mask = 0xFF;

}  // namespace

std::string framed(const std::string& message) {
    std::string bytes;
    const auto length = static_cast<std::uint32_t>(message.size());
    // Highest byte first: a message of 300 bytes gets the prefix 0, 0, 1, 44.
    for (std::size_t i = frame_length_bytes; i-- > 0;)
        bytes.push_back(static_cast<char>((length >> (bits_per_byte * i)) & byte_mask));
    return bytes + message;
}

FrameRead take_frame(std::string& buffer, std::string& message) {
    if (buffer.size() < frame_length_bytes) return FrameRead::incomplete;
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < frame_length_bytes; ++i)
        length = (length << bits_per_byte) | static_cast<std::uint8_t>(buffer[i]);
    if (length > max_frame_bytes) return FrameRead::too_long;
    // This cannot wrap, as at least four bytes are present; an incomplete frame leaves buffer and
    // message untouched.
    if (buffer.size() - frame_length_bytes < length) return FrameRead::incomplete;
    message = buffer.substr(frame_length_bytes, length);
    buffer.erase(0, frame_length_bytes + length);
    return FrameRead::taken;
}

}  // namespace platform
