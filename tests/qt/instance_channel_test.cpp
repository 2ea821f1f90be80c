// The running viewer's socket, worked by hand-made peers: each frame it gets
// is answered or the connection dropped, and whatever a peer sends, left
// behind or names, the channel keeps serving the next sender.
#include "platform/qt/instance_channel.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>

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
