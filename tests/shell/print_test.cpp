// File > Print on a stub printer: the pages drawn at the printer's resolution
// (600 dpi only where the TeX installation makes the fonts for it, 300 dpi
// otherwise), and the window back at its Size, page and place afterwards.
#include <cstdlib>

#include "core/commands.h"
#include "platform/user.h"
#include "shell_run.h"
#include "support/tex_installation.h"

namespace {

using Print = ShellRun;

TEST_F(Print, PagesAreDrawnAtThePrintersResolutionAndTheWindowComesBack) {
    if (!test_support::have_tex_installation()) GTEST_SKIP() << "no TeX installation";
    const test_support::ScratchTexCache cache("print");
    struct Case {
        const char* what;
        int printer_dpi;
        bool tex_fonts;
        int width, height;
        double dpi;
    };
    // Letter paper: 8.5 x 11 inches at 600 dpi, or at Size 300dpi's 298.8.
    const Case cases[] = {
        {"600 dpi", 600, true, 5100, 6600, 600.0},
        {"1200 dpi: the nearer 600", 1200, true, 5100, 6600, 600.0},
        {"360 dpi: the nearer 300", 360, true, 2540, 3287, 1500 / 5.02},
        {"a printer that does not tell", 0, true, 2540, 3287, 1500 / 5.02},
        {"600 dpi without the TeX installation", 600, false, 2540, 3287, 1500 / 5.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tex_fonts) {
            unsetenv("MKTEXPK");
        } else {
            setenv("MKTEXPK", "0", 1);
        }
        host.printer_dpi = c.printer_dpi;
        host.printed.clear();
        set_fixture_paths();
        command(command_next);
        then([] { y_scroll = -0.5; });
        command(command_print);
        then([&] {
            ASSERT_EQ(host.printed.size(), 3u);
            for (const auto& page : host.printed) {
                EXPECT_EQ(page.width, c.width);
                EXPECT_EQ(page.height, c.height);
                EXPECT_DOUBLE_EQ(page.dpi, c.dpi);
            }
            EXPECT_EQ(resolution_index, default_resolution_index);
            EXPECT_EQ(font_resolution, resolution_table[default_resolution_index]);
            EXPECT_EQ(current_page, 1);
            EXPECT_DOUBLE_EQ(y_scroll, -0.5);
            const platform::Menu* menu = platform::find_menu_state(GetMenu(main_window));
            for (const auto& item : menu->popups[2].items)
                EXPECT_EQ(item.checked, item.id == first_size_command + default_resolution_index)
                    << item.text;
        });
        run(fixture_dvi("basic.dvi"));
        restart();
    }
}

}  // namespace
