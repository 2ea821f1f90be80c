// The Options item "Smooth text": what a start makes of the profile, and the
// item turning grey glyphs over, writing the profile, and drawing the page
// again where it was.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/smoothing.h"
#include "platform/user.h"
#include "platform/host.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "shell_run.h"
#include "support/tex_installation.h"

namespace {

using SmoothText = ShellRun;

bool check_mark() {
    const platform::Menu* menu = platform::find_menu_state(GetMenu(main_window));
    for (const auto& popup : menu->popups)
        for (const auto& item : popup.items)
            if (item.id == command_smooth) return item.checked;
    ADD_FAILURE() << "no Smooth text item";
    return false;
}

std::vector<std::uint32_t> client_pixels() {
    return platform::find_window(main_window)->client.rgb();
}

TEST_F(SmoothText, AStartTakesTheProfileUnlessTheCallerDecides) {
    struct Case {
        const char* name;
        smooth_source preset;
        const char* smooth;  // null: no such key
        const char* factor;
        bool on;
        int16 factor_choice;
    };
    const Case cases[] = {
        {"new profile", smooth_source::profile, nullptr, nullptr, true, 0},
        {"turned off", smooth_source::profile, "0", nullptr, false, 0},
        {"turned on, factor 4", smooth_source::profile, "1", "4", true, 4},
        {"strange values", smooth_source::profile, "yes", "5", true, 0},
        {"factor too long", smooth_source::profile, "1", "22", true, 0},
        {"forced off", smooth_source::forced_off, "1", "2", false, 2},
        {"forced on", smooth_source::forced_on, "0", nullptr, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        platform::set_profile_path((temp_dir / (std::string(c.name) + ".ini")).string());
        if (c.smooth) set_profile("smooth", c.smooth);
        if (c.factor) set_profile("smoothfactor", c.factor);
        smooth_preset = c.preset;
        then([&c] {
            EXPECT_EQ(smooth_text, c.on);
            EXPECT_EQ(check_mark(), c.on);
            EXPECT_EQ(smooth_factor_choice, c.factor_choice);
        });
        run();
    }
    reset_smoothing();
}

// Grey glyphs differ from one-bit ones; turning them off again gives back the
// very pixels of before, at the same scroll position.
TEST_F(SmoothText, TheItemRedrawsThePageWhereItIsAndWritesTheProfile) {
    set_fixture_paths();
    smooth_preset = smooth_source::forced_off;
    command(command_down_line);
    std::vector<std::uint32_t> one_bit;
    double scrolled = 0;
    settle([&] {
        one_bit = client_pixels();
        scrolled = y_scroll;
        EXPECT_NE(scrolled, 0.0);
    });
    command(command_smooth);
    settle([&] {
        EXPECT_TRUE(smooth_text);
        EXPECT_TRUE(check_mark());
        EXPECT_EQ(profile_entry("smooth"), "1");
        EXPECT_DOUBLE_EQ(y_scroll, scrolled);
        EXPECT_TRUE(client_has_ink());
        EXPECT_NE(client_pixels(), one_bit);
    });
    command(command_smooth);
    settle([&] {
        EXPECT_FALSE(check_mark());
        EXPECT_EQ(profile_entry("smooth"), "0");
        EXPECT_DOUBLE_EQ(y_scroll, scrolled);
        EXPECT_EQ(client_pixels(), one_bit);
    });
    run(fixture_dvi("basic.dvi"));
    reset_smoothing();
}

// At a device pixel ratio of 2 a new profile starts at Size 174dpi on device
// pixels, and text there is shrunk by 2 from fonts near 348 dpi (cmr10 from
// 346) in the same way.
TEST_F(SmoothText, DevicePixelsOfAHighDensityScreenAreSmoothedTheSameWay) {
    set_fixture_paths();
    host.set_device_pixel_ratio(2.0);
    smooth_preset = smooth_source::profile;
    settle([&] {
        EXPECT_EQ(resolution_index, 16);
        EXPECT_EQ(smooth_factor_for(font_resolution), 2);
        const std::uint32_t paper = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
        const std::uint32_t text = platform::surface_pixel(GetSysColor(COLOR_WINDOWTEXT));
        int grey = 0;
        for (std::uint32_t pixel : client_pixels()) grey += pixel != paper && pixel != text;
        EXPECT_GT(grey, 100);
    });
    run(fixture_dvi("basic.dvi"));
    reset_smoothing();
}

// With fonts from the TeX installation, those missing at three times the
// Size are made by mktexpk (in a scratch cache) and shrunk.
TEST_F(SmoothText, FontsMissingAtTheHigherResolutionAreMadeForIt) {
    if (!test_support::have_tex_installation()) GTEST_SKIP() << "no TeX installation";
    test_support::ScratchTexCache cache("smooth");
    const test_support::ScratchTmpdir tmp(cache);
    smooth_preset = smooth_source::forced_on;
    int grey = 0;
    settle([&] {
        ASSERT_EQ(document_open, 1);
        const std::uint32_t paper = platform::surface_pixel(GetSysColor(COLOR_WINDOW));
        const std::uint32_t text = platform::surface_pixel(GetSysColor(COLOR_WINDOWTEXT));
        for (std::uint32_t pixel : client_pixels()) grey += pixel != paper && pixel != text;
    });
    run(FOLIOVUE_TEST_DATA "/texfonts/plain.dvi");
    EXPECT_GT(grey, 100);
    bool made_at_300 = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache.root))
        made_at_300 |= entry.path().filename() == "cmr10.300pk";
    EXPECT_TRUE(made_at_300);
    reset_smoothing();
}

}  // namespace
