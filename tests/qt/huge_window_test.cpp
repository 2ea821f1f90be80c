// A window far larger than any screen (a window system lets a program ask for
// 32767 x 32767 pixels): its client surface is no larger than a screen, and
// the memory goes back when the window shrinks again.
#include <QApplication>
#include <QScreen>
#include <cstddef>
#include <fstream>
#include <memory>
#include <string>

#include "core/state.h"
#include "platform/qt/main_window.h"
#include "platform/user.h"
#include "viewer_session.h"

namespace {

// What the process holds in memory, in bytes.
std::size_t resident_bytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kilobytes = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> kilobytes;
            break;
        }
    }
    return kilobytes * 1024;
}

class HugeWindow : public QtViewerTest {};

TEST_F(HugeWindow, HasASurfaceNoLargerThanAScreenAndGivesItBackWhenShrunk) {
    constexpr int huge = 32767;
    constexpr std::size_t megabyte = 1024 * 1024;
    // Far less than one 32-bit surface of that size (4 GB), far more than a
    // screen's worth.
    constexpr std::size_t most_held = 400 * megabyte;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    auto before = std::make_shared<std::size_t>();
    const std::filesystem::path data(FOLIOVUE_TEST_DATA);
    write_profile(data / "fixtures" / "pk", data / "fixtures" / "fonts.sub");
    then([&, before] {
        ASSERT_EQ(document_open, 1);
        *before = resident_bytes();
        window()->resize(huge, huge);
    });
    then([&, before] {
        const platform::Window* w = platform::find_window(main_window);
        ASSERT_NE(w, nullptr);
        EXPECT_LE(w->client.width, screen.width());
        EXPECT_LE(w->client.height, screen.height());
        EXPECT_LT(resident_bytes(), *before + most_held) << resident_bytes() / megabyte << " MB";
        window()->resize(400, 300);
    });
    then([&, before] {
        const platform::Window* w = platform::find_window(main_window);
        ASSERT_NE(w, nullptr);
        EXPECT_LT(w->client.width, 400);
        EXPECT_LT(resident_bytes(), *before + 50 * megabyte) << resident_bytes() / megabyte << " MB";
        choose("File", "Exit");
    });
    run(sample_dvi().string());
}

}  // namespace
