// The frames of the instance channel: each message behind its length in four
// bytes, the highest first. A length above `max_frame_bytes` ends the
// connection, so a stranger's bytes never make the reader hold more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

constexpr std::size_t frame_length_bytes = 4;
constexpr std::uint32_t max_frame_bytes = 1u << 16;

enum class FrameRead { incomplete, taken, too_long };

// `message` framed for sending; its size must not exceed `max_frame_bytes`.
std::string framed(const std::string& message);

// Takes the first whole frame's message off the front of `buffer`.
FrameRead take_frame(std::string& buffer, std::string& message);

}  // namespace platform
