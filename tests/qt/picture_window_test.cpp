// A TikZ page in the real window: shown at once with its text while
// Ghostscript draws its layer off the window's thread, the window answering
// meanwhile (a Size chosen and drawn), then painted again with its picture.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "core/state.h"
#include "dvi/postscript_layer.h"
#include "platform/host.h"
#include "support/tex_installation.h"
#include "viewer_session.h"

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

// Stops at the first pixel that satisfies the test. The main window must exist, as the result of
// find_window is dereferenced unchecked.
bool client_has(bool (*wanted)(std::uint32_t)) {
    const platform::Surface& client = platform::find_window(main_window)->client;
    for (std::uint32_t p : client.rgb())
        if (wanted(p)) return true;
    return false;
}
bool is_black(std::uint32_t p) { return (p & 0xFFFFFF) == 0; }
// Blue is the low byte and red is bits 16 to 23. The limit on red keeps paper out: white,
// 0xFFFFFF, has blue 0xFF but also red 0xFF.
bool is_blue(std::uint32_t p) { return (p & 0xFF) > 0xA0 && (p >> 16 & 0xFF) < 0x80; }

class PictureWindow : public QtViewerTest {
protected:
    void SetUp() override {
        QtViewerTest::SetUp();
        // A skip returns from SetUp at once, leaving cache_ empty; TearDown still runs, and
        // resetting an empty optional does nothing.
        if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Ghostscript";
        if (!test_support::have_tex_installation() ||
            std::system("kpsewhich tex.pro >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no TeX installation with dvips's prologues";
        cache_.emplace("picture-window");
        layers_in_background = true;
    }
    void TearDown() override {
        layers_in_background = false;
        QtViewerTest::TearDown();
        cache_.reset();
    }

    std::optional<test_support::ScratchTexCache> cache_;
};

TEST_F(PictureWindow, ThePageIsShownAtOnceAndItsPictureWhenReady) {
    const fs::path data(FOLIOVUE_TEST_DATA);
    write_profile(data / "fixtures" / "pk", data / "fixtures" / "fonts.sub");
    // Each starts at the value that fails its check after run(), so a first step that never ran
    // cannot pass for success.
    bool text_first = false, picture_first = true, pending_first = false;
    clock_type::time_point shown;
    then([&] {
        ASSERT_EQ(document_open, 1);
        shown = clock_type::now();
        pending_first = platform::background_jobs_pending() > 0;
        text_first = client_has(is_black);
        picture_first = client_has(is_blue);
        choose("Size", "145dpi");
    });
    // Queues itself again after 5 ms while jobs are pending, returning between tries instead of
    // blocking in one step. Thirty seconds after `shown` it stops waiting and the checks run
    // regardless, so a picture that never came fails the blue one. It captures itself by reference
    // and must outlive run().
    std::function<void()> wait_for_picture = [&] {
        if (platform::background_jobs_pending() > 0 &&
            clock_type::now() - shown < std::chrono::seconds(30)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            then(wait_for_picture);
            return;
        }
        then([&] {
            EXPECT_TRUE(client_has(is_black));
            EXPECT_TRUE(client_has(is_blue));
            choose("File", "Exit");
        });
    };
    then(wait_for_picture);
    run((data / "pictures" / "pictures.dvi").string());
    EXPECT_TRUE(pending_first);
    EXPECT_TRUE(text_first);
    EXPECT_FALSE(picture_first);
}

}  // namespace
