// PostScript pictures in the window: the page is shown at once with its
// glyphs, its layer drawn off the window's thread and shown when ready; a
// page whose PostScript never ends keeps the window answering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/state.h"
#include "dvi/figures.h"
#include "dvi/postscript_layer.h"
#include "platform/host.h"
#include "platform/user.h"
#include "shell_run.h"
#include "support/dvi_file.h"
#include "support/tex_installation.h"

namespace {

constexpr int test_time_limit_ms = 3000;

bool is_blue(std::uint32_t p) { return (p & 0xFF) > 0xA0 && (p >> 16 & 0xFF) < 0x80; }

class Pictures : public ShellRun {
protected:
    void SetUp() override {
        ShellRun::SetUp();
        if (!test_support::have_tex_installation() ||
            std::system("kpsewhich tex.pro >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no TeX installation with dvips's prologues";
        if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Ghostscript";
        cache.emplace(::testing::UnitTest::GetInstance()->current_test_info()->name());
        set_fixture_paths();
        host.set_initial_client_size(800, 1100);
        figure_time_limit_ms = test_time_limit_ms;
        layers_in_background = true;
    }
    void TearDown() override {
        layers_in_background = false;
        ShellRun::TearDown();
        cache.reset();
    }

    const platform::Surface& client() { return platform::find_window(main_window)->client; }
    bool client_has_blue() {
        const std::vector<std::uint32_t> pixels = client().rgb();
        return std::any_of(pixels.begin(), pixels.end(), is_blue);
    }

    std::optional<test_support::ScratchTexCache> cache;
};

// The headless host waits for the job before the next step: the first paint
// has the text without the picture, the paint after the job has both.
TEST_F(Pictures, TheLayerFollowsTheFirstPaint) {
    bool painted = false, blue_at_first = true, text_at_first = false, blue_later = false;
    host.on_client_updated = [&](platform::Window&) {
        if (painted || document_open == 0 || !client_has_ink()) return;
        painted = true;
        text_at_first = true;
        blue_at_first = client_has_blue();
    };
    settle([&] { blue_later = client_has_blue(); });
    run(FOLIOVUE_TEST_DATA "/pictures/pictures.dvi");
    EXPECT_TRUE(text_at_first);
    EXPECT_FALSE(blue_at_first);
    EXPECT_TRUE(blue_later);
    EXPECT_TRUE(host.boxes().empty());
}

// Once the shown page's layer is there, the next page's is made: turned to,
// it is painted with its picture the first time, as a page that waited for
// its layer is.
TEST_F(Pictures, TheNextPagesLayerIsMadeWhileThePageIsRead) {
    auto ink = [&] {
        const std::vector<std::uint32_t> pixels = client().rgb();
        return static_cast<long long>(std::count_if(pixels.begin(), pixels.end(),
                                                    [](std::uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; }));
    };
    long long waited = -1, first = -1, settled = -1;
    layers_in_background = false;
    command(command_next);
    settle([&] { waited = ink(); });
    run(FOLIOVUE_TEST_DATA "/pictures/pictures.dvi");
    restart();
    layers_in_background = true;
    settle([&] {
        host.on_client_updated = [&](platform::Window&) {
            if (first < 0 && current_page == 1) first = ink();
        };
        platform::menu_command(main_window, command_next);
    });
    settle([&] { settled = ink(); });
    run(FOLIOVUE_TEST_DATA "/pictures/pictures.dvi");
    EXPECT_GT(waited, 0);
    EXPECT_EQ(first, waited);
    EXPECT_EQ(settled, waited);
}

// A page of a rule and PostScript that loops: the window turns pages and
// changes Size while Ghostscript runs, the rule is there throughout, and the
// page says once that its PostScript failed.
TEST_F(Pictures, TheWindowAnswersWhileAPagesPostScriptLoops) {
    std::vector<std::uint8_t> body;
    const std::string loop = "ps: { 1 pop } loop";
    body.push_back(239);  // xxx1
    body.push_back(static_cast<std::uint8_t>(loop.size()));
    body.insert(body.end(), loop.begin(), loop.end());
    // Two inches down and one right (the window has no margins), a rule of an inch.
    for (std::uint8_t b : {160, 0x00, 0x90, 0x8A, 0x3D, 146, 0x00, 0x48, 0x45, 0x1E}) body.push_back(b);
    body.push_back(137);  // put_rule, 72.27pt x 72.27pt
    for (int i = 0; i < 2; ++i)
        for (std::uint8_t b : {0x00, 0x48, 0x44, 0x8F}) body.push_back(b);
    test_dvi::DviPlan plan;
    plan.pages = 2;
    plan.page_body = body;
    const std::string dvi = scratch->write("loop.dvi", test_dvi::build_dvi(plan).data);
    host.set_waits_for_background_jobs(false);
    bool running_while_shown = false, ink_while_running = false, turned = false;
    then([&] { platform::menu_command(main_window, command_warnings); });
    settle([&] {
        running_while_shown = platform::background_jobs_pending() > 0;
        ink_while_running = client_has_ink();
        platform::menu_command(main_window, command_next);
        platform::menu_command(main_window, command_larger_size);
    });
    settle([&] {
        turned = current_page == 1 && client_has_ink();
        platform::wait_for_background_jobs(-1);
    });
    settle([] {});
    run(dvi);
    EXPECT_TRUE(running_while_shown);
    EXPECT_TRUE(ink_while_running);
    EXPECT_TRUE(turned);
    const auto failures = std::count_if(host.boxes().begin(), host.boxes().end(), [](const auto& b) {
        return b.text.find("PostScript pictures of page") != std::string::npos;
    });
    EXPECT_GE(failures, 1);
    EXPECT_LE(failures, 2);  // one for each page, never one per Size
}

}  // namespace
