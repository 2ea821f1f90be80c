// The instance channel's frames as a stranger may send them: whatever the
// bytes, reading ends, no message is longer than a frame may hold, and the
// messages taken, framed again, are exactly the bytes they were taken from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/socket/channel_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string buffer = input;
    std::string again;
    std::string message;
    platform::FrameRead read;
    while ((read = platform::take_frame(buffer, message)) == platform::FrameRead::taken) {
        if (message.size() > platform::max_frame_bytes) std::abort();
        again += platform::framed(message);
    }
    if (again + buffer != input) std::abort();
    // A reader waiting for more never holds more than one whole frame.
    if (read == platform::FrameRead::incomplete &&
        buffer.size() > platform::frame_length_bytes + platform::max_frame_bytes)
        std::abort();
    return 0;
}
