// Start-up: the command-line file, the profile's file paths and the saved
// parameters.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/commands.h"
#include "core/messages.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell_run.h"

namespace {

using StartUp = ShellRun;

TEST_F(StartUp, OpensTheCommandLineFileWithoutTheOpenDialog) {
    set_fixture_paths();
    // Set inside the queued action and tested after run returns, so the test cannot pass with its
    // expectations never reached.
    bool checked = false;
    then([&] {
        checked = true;
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(page_count, 3);
        EXPECT_EQ(current_page, 0);
        // The open consumes this flag; it stays 1 only as long as a named file is still waiting,
        // as in the test without file paths.
        EXPECT_EQ(name_from_command_line, 0);
        EXPECT_EQ(platform::find_window(main_window)->title, "TeX Previewer - basic.dvi");
        EXPECT_EQ(std::string(dvi_path), fixture_dvi("basic.dvi"));  // made absolute
        EXPECT_EQ(client_width, 800);
        EXPECT_EQ(client_height, 400);
        EXPECT_TRUE(client_has_ink());
    });
    // The bare name passed to run resolves against this directory, which is what lets the action
    // check that dvi_path became absolute.
    std::filesystem::current_path(FOLIOVUE_TEST_DATA "/fixtures/dvi");
    EXPECT_EQ(run("basic.dvi"), 0);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(host.dialogs_opened().empty());
    EXPECT_TRUE(host.boxes().empty());
}

// A Size and page asked for before start-up: the document is drawn only at
// that Size and page, never first at the profile's Size or on page 1; a
// page beyond the end is ignored as Goto ignores it.
TEST_F(StartUp, TheFileOpensAtTheStartSizeAndPageAndDrawsNothingElse) {
    set_fixture_paths();
    const auto finest = static_cast<int16>(resolution_count - 1);
    struct Case {
        int16 page;
        int16 shown;
    };
    // Pages count from 0 and the document has three, so 2 is the last page and 3 the first one
    // beyond the end, which leaves page 0 shown.
    for (const Case c : {Case{2, 2}, Case{3, 0}}) {
        SCOPED_TRACE(c.page);
        restart();
        std::vector<std::pair<int16, int16>> drawn;  // Size and page of each update
        host.on_client_updated = [&](platform::Window&) {
            // Updates of the still empty window, before the document is open, carry no page and
            // are left out.
            if (document_open != 0) drawn.emplace_back(resolution_index, current_page);
        };
        // Both requests are set again in each pass, because the open resets them to -1.
        start_size_index = finest;
        start_page = c.page;
        then([] { EXPECT_EQ(page_count, 3); });
        run(fixture_dvi("basic.dvi"));
        // The callback holds a reference to drawn, which dies with this pass, so it is removed
        // before an assertion can leave the test early.
        host.on_client_updated = nullptr;
        // With no update recorded the loop below would check nothing and still pass.
        ASSERT_FALSE(drawn.empty());
        for (const auto& [size, page] : drawn) {
            EXPECT_EQ(size, finest);
            EXPECT_EQ(page, c.shown);
        }
        EXPECT_EQ(start_size_index, -1);  // taken by the open
        EXPECT_EQ(start_page, -1);
        EXPECT_TRUE(host.boxes().empty());
    }
}

TEST_F(StartUp, CloseClearsTheWindowAndLaterPaintsDrawNothing) {
    set_fixture_paths();
    command(command_close);
    then([this] {
        EXPECT_EQ(document_open, 0);
        EXPECT_FALSE(client_has_ink());
        // This only marks the window for repainting; the WM_PAINT comes through the message loop,
        // so the result is checked in a separate, later action.
        InvalidateRect(main_window, nullptr, TRUE);
    });
    then([this] { EXPECT_FALSE(client_has_ink()); });
    run(fixture_dvi("basic.dvi"));
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(StartUp, AMissingCommandLineFileIsReportedAndNothingOpens) {
    set_fixture_paths();
    then([] {
        EXPECT_EQ(document_open, 0);
        // The failed name is dropped as well, so no file is left waiting for a later Open.
        EXPECT_EQ(have_dvi_name, 0);
    });
    run("/nonexistent/paper.dvi");
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "Cannot open file /nonexistent/paper.dvi");
    EXPECT_EQ(host.boxes()[0].caption, "Foliovue Error");
    EXPECT_TRUE(host.dialogs_opened().empty());
}

// The name given at start survives the notice: once the first action has supplied the paths, the
// queued Open takes that name without showing the dialog. A single box at the end shows that the
// second attempt raised no further notice.
TEST_F(StartUp, WithoutFilePathsTheNoticeShowsAndTheFileWaits) {
    then([this] {
        EXPECT_EQ(document_open, 0);
        EXPECT_EQ(name_from_command_line, 1);  // still waiting for the paths
        set_fixture_paths();
    });
    command(command_open);
    then([] { EXPECT_EQ(document_open, 1); });
    run(fixture_dvi("basic.dvi"));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text,
              "There are no filepaths specified in your WIN.INI file. \n\n Please install them "
              "with the 'filepaths' item on the Options menu.");
    EXPECT_EQ(host.boxes()[0].style, notice_box_style);
    EXPECT_TRUE(host.dialogs_opened().empty());
}

TEST_F(StartUp, OpenWithAPathMissingKeepsTheDocumentAndItsView) {
    set_fixture_paths();
    then([] {
        // The view is moved away from where a fresh open puts it (page 0), so a reload or a reset
        // of the view would show up in the next action.
        y_scroll = -0.5;
        current_page = 1;
        // A null value deletes the key, so one required path is gone while the document is already
        // open.
        WriteProfileString("foliovue", "subfile", nullptr);
    });
    command(command_open);
    then([] {
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(current_page, 1);
        EXPECT_DOUBLE_EQ(y_scroll, -0.5);
    });
    run(fixture_dvi("basic.dvi"));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].style, notice_box_style);
    EXPECT_TRUE(host.dialogs_opened().empty());
}

TEST_F(StartUp, SavedParametersApplyAtTheFirstSize) {
    struct Case {
        const char* params;
        int16 index;
        double x, y;
    };
    // The saved string holds the Size index, then the x and y margins. In the third case 65548 is
    // 65536 + 12, which leaves 12. An index outside the table costs only the Size, while a missing
    // or unreadable number discards all three values.
    const Case cases[] = {
        {"12 0.5 -0.25", 12, 0.5, -0.25},
        {"12 0.5", default_resolution_index, 0.0, 0.0},    // all three or nothing
        {"65548 0.5 -0.25", 12, 0.5, -0.25},               // the index keeps its low 16 bits
        {"40 1.5 2", default_resolution_index, 1.5, 2.0},  // no such Size: margins only
        {"   ", default_resolution_index, 0.0, 0.0},
        {"x 1 2", default_resolution_index, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        restart();
        // Each case overwrites the entry of the one before, since restart keeps the same profile.
        set_profile("params", c.params);
        then([&c] {
            EXPECT_EQ(resolution_index, c.index);
            EXPECT_EQ(font_resolution, resolution_table[c.index]);
            EXPECT_DOUBLE_EQ(x_margin, c.x);
            EXPECT_DOUBLE_EQ(y_margin, c.y);
            const platform::Menu* menu = platform::find_menu_state(GetMenu(main_window));
            // A failed ASSERT here leaves only the lambda, which is enough to keep the loop below
            // from using a null menu.
            ASSERT_NE(menu, nullptr);
            for (const auto& item : menu->popups[2].items) {
                // Size items have consecutive command ids in table order, so index 12 must check
                // the item first_size_command + 12 and leave the others in this popup unchecked.
                EXPECT_EQ(item.checked, item.id == first_size_command + c.index) << item.text;
            }
        });
        run();
    }
}

// A new profile starts at the Size nearest 100 dpi times the screen's pixel
// ratio; saved parameters still win.
TEST_F(StartUp, DefaultSizeFollowsTheScreensPixelRatio) {
    struct Case {
        double ratio;
        const char* params;  // nullptr: none saved
        int16 index;
    };
    // The target is 100 times the ratio: 1.5 asks for 150 and gets 145; 2.0 asks for 200, where
    // 174 is 26 away and 300 is 100 away. The case with saved parameters has to stay last, because
    // restart keeps the profile and nothing here removes the entry again.
    const Case cases[] = {
        {1.0, nullptr, default_resolution_index},
        {1.5, nullptr, 14},                        // 145dpi
        {2.0, nullptr, 16},                        // 174dpi, the item nearest 200 dpi
        {3.0, nullptr, 17},                        // 300dpi
        {0.0, nullptr, default_resolution_index},  // no sensible ratio: taken as 1
        {2.0, "12 0 0", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        restart();
        // The ratio has to be in place before run, as the default Size is chosen during the start.
        host.set_device_pixel_ratio(c.ratio);
        if (c.params) set_profile("params", c.params);
        then([&c] {
            EXPECT_EQ(resolution_index, c.index);
            EXPECT_EQ(font_resolution, resolution_table[c.index]);
            const platform::Menu* menu = platform::find_menu_state(GetMenu(main_window));
            ASSERT_NE(menu, nullptr);
            for (const auto& item : menu->popups[2].items) {
                EXPECT_EQ(item.checked, item.id == first_size_command + c.index) << item.text;
            }
        });
        run();
    }
}

}  // namespace
