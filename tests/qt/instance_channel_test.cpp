// The running viewer's socket, worked by hand-made peers: each frame it gets
// is answered or the connection dropped, and whatever a peer sends, left
// behind or names, the channel keeps serving the next sender.
#include "platform/qt/instance_channel.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/socket/channel_frames.h"
#include "platform/socket/unix_socket.h"
#include "viewer_session.h"

namespace {

using namespace std::chrono_literals;

constexpr int wait_ms = 2000;

using platform::framed;

// A frame whose length says other than its body.
std::string frame(const char (&length)[5], const std::string& body) {
    return std::string(length, 4) + body;
}

class InstanceChannelTest : public QtViewerTest {
protected:
    void SetUp() override {
        QtViewerTest::SetUp();
        use_runtime(folder_ / "runtime");
    }
    void TearDown() override {
        ::unsetenv("XDG_RUNTIME_DIR");
        QtViewerTest::TearDown();
    }

    static void use_runtime(const std::filesystem::path& runtime) {
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    // Runs the host's loop while a peer sends `bytes` and then either waits
    // for the answer or, with `close_after`, hangs up at once. The answer's
    // byte, or nothing when the channel closed the connection unanswered.
    std::optional<char> exchange(const std::string& bytes, bool close_after = false) {
        const std::string path = platform::instance_channel_path();
        auto peer = std::async(std::launch::async, [&]() -> std::optional<char> {
            const auto socket = platform::UnixSocket::connect_to(path, wait_ms);
            if (!socket.valid() || !socket.send_all(bytes.data(), bytes.size(), wait_ms) ||
                close_after)
                return std::nullopt;
            char answer = 0;
            if (!socket.receive_byte(answer, wait_ms)) return std::nullopt;
            return answer;
        });
        while (peer.wait_for(0ms) != std::future_status::ready) host_->QtHost::wait_for_input(10);
        return peer.get();
    }
};

TEST_F(InstanceChannelTest, EachFrameIsAnsweredAndABadOneDropsOnlyItsConnection) {
    const platform::InstanceChannel channel(*host_, "NoSuchWindow");
    ASSERT_TRUE(channel.listening());
    const struct {
        const char* name;
        std::string bytes;
        bool close_after;
        std::optional<char> answer;
    } cases[] = {
        // No window of the class takes it: refused, but answered.
        {"a message", framed("file.dvi"), false, '0'},
        {"an empty message", framed(""), false, '0'},
        {"two messages in one write", framed("a") + framed("b"), false, '0'},
        {"more than a message may hold", frame("\xFF\xFF\xFF\xFF", "garbage"), false, std::nullopt},
        {"half a length, then gone", std::string("\x00\x01", 2), true, std::nullopt},
        {"half a message, then gone", frame("\0\0\0\x64", "short"), true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exchange(c.bytes, c.close_after), c.answer);
        // The next sender is served as ever.
        EXPECT_EQ(exchange(framed("next.dvi")), '0');
    }
}

// The descriptors this process holds.
long open_descriptors() {
    const std::filesystem::directory_iterator listing("/proc/self/fd");
    return std::distance(begin(listing), end(listing));
}

// Peers that connect and send nothing, or trickle a message in a byte at a
// time: the channel serves only a few at once and drops each after a few
// seconds, so that they can hold neither its descriptors nor the next real
// sender for long.
TEST_F(InstanceChannelTest, SilentSendersAreDroppedAndFewAreHeldAtOnce) {
    const platform::InstanceChannel channel(*host_, "NoSuchWindow");
    ASSERT_TRUE(channel.listening());
    const std::string path = platform::instance_channel_path();
    const long before = open_descriptors();
    constexpr int silent_count = platform::channel_max_senders + 4;
    std::vector<platform::UnixSocket> silent;
    for (int k = 0; k < silent_count; ++k) {
        silent.push_back(platform::UnixSocket::connect_to(path, wait_ms));
        ASSERT_TRUE(silent.back().valid());
    }
    const auto pump = [&](std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) host_->QtHost::wait_for_input(10);
    };
    // The first announces a message and sends it a byte every half second.
    const std::string announced = framed(std::string(100, 'x')).substr(0, 4);
    ASSERT_TRUE(silent.front().send_all(announced.data(), announced.size(), wait_ms));
    auto trickled = std::chrono::steady_clock::now();
    const auto trickle = [&] {
        if (std::chrono::steady_clock::now() - trickled < 500ms) return;
        silent.front().send_all("x", 1, 0);
        trickled = std::chrono::steady_clock::now();
    };
    pump(300ms);
    EXPECT_EQ(open_descriptors() - before - silent_count, platform::channel_max_senders);

    // A real sender behind them is answered once silent ones have gone.
    const auto round = std::chrono::milliseconds(platform::channel_idle_ms);
    auto sender = std::async(std::launch::async, [&]() -> std::optional<char> {
        const std::string bytes = framed("file.dvi");
        const auto socket = platform::UnixSocket::connect_to(path, wait_ms);
        const int patience = static_cast<int>(3 * round.count());
        char answer = 0;
        if (!socket.valid() || !socket.send_all(bytes.data(), bytes.size(), patience) ||
            !socket.receive_byte(answer, patience))
            return std::nullopt;
        return answer;
    });
    const auto deadline = std::chrono::steady_clock::now() + 3 * round;
    const auto dropped = [&] {
        return std::all_of(silent.begin(), silent.end(), [](const platform::UnixSocket& s) {
            char byte = 0;  // the socket does not block: 0 is the end, -1 nothing yet
            return ::recv(s.descriptor(), &byte, 1, 0) == 0;
        });
    };
    while ((!dropped() || sender.wait_for(0ms) != std::future_status::ready) &&
           std::chrono::steady_clock::now() < deadline) {
        trickle();
        pump(50ms);
    }
    EXPECT_TRUE(dropped());
    EXPECT_EQ(sender.get(), '0');
    // Nothing is held for them any more.
    pump(100ms);
    EXPECT_EQ(open_descriptors() - before, silent_count);
}

TEST_F(InstanceChannelTest, ASocketLeftByACrashIsTakenOverAndOneThatAnswersIsKept) {
    const std::string path = platform::instance_channel_path();
    ASSERT_FALSE(path.empty());
    {
        // A socket file nobody listens at, as a killed viewer leaves it.
        const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(left);
    }
    ASSERT_TRUE(std::filesystem::is_socket(path));
    {
        const platform::InstanceChannel first(*host_, "NoSuchWindow");
        ASSERT_TRUE(first.listening());
        EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        const platform::InstanceChannel second(*host_, "NoSuchWindow");
        EXPECT_FALSE(second.listening());
        EXPECT_EQ(exchange(framed("file.dvi")), '0');
    }
    // The socket goes with the viewer that listened.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(InstanceChannelTest, APathTooLongForASocketMeansNoChannelAndNoHandOver) {
    use_runtime(folder_ / std::string(120, 'r'));
    const platform::InstanceChannel channel(*host_, "NoSuchWindow");
    EXPECT_FALSE(channel.listening());
    EXPECT_FALSE(platform::hand_over("file.dvi"));
}

}  // namespace
