// Work while a document loads or draws: busy mode, Close aborting a load, the
// Size reload, and boxes raised in the middle of a paint.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/commands.h"
#include "platform/host.h"
#include "platform/user.h"
#include "shell_run.h"
#include "support/busy_mode.h"

namespace {

class Loading : public ShellRun {
protected:
    void SetUp() override {
        ShellRun::SetUp();
        set_fixture_paths();
    }
    // A copy of a fixture under the test's own directory.
    std::string copy_of(const char* fixture, const char* name) {
        const auto path = temp_dir / name;
        std::filesystem::copy_file(fixture_dvi(fixture), path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path.string();
    }
};

TEST_F(Loading, BusyModeRefusesWorkKeepsTheGeometryAndCloseAborts) {
    then([] {
        // Open a file as the command line would, with input waiting behind it:
        // the loader's own pump meets that input while fonts load.
        std::strcpy(dvi_path, FOLIOVUE_TEST_DATA "/fixtures/dvi/basic.dvi");
        have_dvi_name = 1;
        name_from_command_line = 1;
        platform::menu_command(main_window, command_open);
        platform::menu_command(main_window, command_next);
        platform::resize_client(main_window, 640, 480);
        platform::system_command(main_window, SC_CLOSE);
        platform::menu_command(main_window, command_close);
    });
    then([] {
        EXPECT_EQ(document_open, 0);
        EXPECT_EQ(loading_fonts, 0);
        EXPECT_TRUE(IsWindow(main_window));
        EXPECT_EQ(client_width, 640);
        EXPECT_EQ(client_height, 480);
        EXPECT_DOUBLE_EQ(y_fit, 6.2);
        EXPECT_EQ(origin_y, compute_origin_y());
    });
    run();
    EXPECT_EQ(host.beeps(), 2);  // Next and the window manager's close
}

// The table the Qt viewer's tests run too.
TEST_F(Loading, BusyModeBeepsAtWorkAndOnlyCloseGetsThrough) {
    then([this] { test_support::expect_busy_mode_answers([this] { return host.beeps(); }); });
    run(fixture_dvi("basic.dvi"));
}

TEST_F(Loading, SizeReloadKeepsThePageAndShowsItFromTheTop) {
    command(command_next);
    then([] {
        y_scroll = -1.0;
        x_scroll = -1.0;
    });
    command(first_size_command + 17);
    then([this] {
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(current_page, 1);
        EXPECT_EQ(resolution_index, 17);
        EXPECT_EQ(font_resolution, 1500);
        EXPECT_DOUBLE_EQ(y_scroll, 0.0);
        EXPECT_DOUBLE_EQ(x_scroll, 0.0);
        EXPECT_TRUE(client_has_ink());
        const platform::Menu* menu = platform::find_menu_state(GetMenu(main_window));
        for (const auto& item : menu->popups[2].items) {
            EXPECT_EQ(item.checked, item.id == first_size_command + 17) << item.text;
        }
    });
    run(fixture_dvi("basic.dvi"));
}

TEST_F(Loading, SizeReloadOfAFileWithFewerPagesShowsItsLastPage) {
    const std::string paper = copy_of("basic.dvi", "paper.dvi");
    command(command_last_page);
    then([this] {
        EXPECT_EQ(current_page, 2);
        copy_of("rulesonly.dvi", "paper.dvi");  // rewritten meanwhile: 2 pages
    });
    command(first_size_command + 11);
    then([this] {
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(page_count, 2);
        EXPECT_EQ(current_page, 1);
        EXPECT_TRUE(client_has_ink());
    });
    run(paper);
}

TEST_F(Loading, SizeWithoutADocumentOnlyMovesTheCheckMark) {
    then([this] { watch_paints(); });
    command(first_size_command + 3);
    then([this] {
        EXPECT_EQ(resolution_index, 3);
        EXPECT_EQ(font_resolution, resolution_table[3]);
        EXPECT_EQ(paints.size(), 0u);
    });
    run();
}

TEST_F(Loading, AWrongPageClosesTheDocumentWithOneBoxDespiteARepaintDuringIt) {
    // The first command of page 1 becomes an undefined one.
    const std::string paper = copy_of("basic.dvi", "broken.dvi");
    {
        std::fstream file(paper, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(87);
        file.put(static_cast<char>(250));
    }
    bool repainted = false;
    host.on_box = [&](platform::MessageBoxState&) {
        if (repainted) return;
        repainted = true;
        // Something uncovers the window while the box is up.
        InvalidateRect(main_window, nullptr, TRUE);
        platform::pump_pending(main_window, accelerators);
    };
    settle([this] {
        EXPECT_EQ(document_open, 0);
        EXPECT_FALSE(client_has_ink());  // the owed repaint erased the half-drawn page
    });
    run(paper);
    EXPECT_TRUE(repainted);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "  250 is an undefined command");
}

}  // namespace
