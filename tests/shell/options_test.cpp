// FilePaths, ResetMargins, SaveParameters and About.
#include <cstdio>

#include "core/commands.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell/default_paths.h"
#include "shell_run.h"

namespace {

using Kind = platform::DialogStep::Kind;
using Options = ShellRun;

// Steps for a queued dialog are data, built before the dialog exists: this one puts text into the
// entry control and confirms nothing, so a press() has to follow it.
platform::DialogStep type(const std::string& text) {
    return {Kind::SetText, control_entry, text, 0, 0, false};
}
// In the cases below press(1) confirms a dialog and press(2) leaves it without writing its entry.
platform::DialogStep press(std::int16_t id) {
    return {Kind::Command, id, "", 0, 0, false};
}

// Commands are queued first and carried out by run(), after it has opened the document; that is
// why the Options item finds a file open here.
TEST_F(Options, FilePathsIsRefusedWhileADocumentIsOpen) {
    set_fixture_paths();
    command(command_file_paths);
    run(fixture_dvi("basic.dvi"));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text,
              "You must close the current file before setting the default file specs");
    EXPECT_EQ(host.boxes()[0].caption, "Foliovue Error");
    // Refusal comes before any dialog, so the error box is all the user gets.
    EXPECT_TRUE(host.dialogs_opened().empty());
}

TEST_F(Options, FilePathsWritesWhatTheDialogsConfirm) {
    struct Case {
        const char* name;
        int answer;
        std::vector<platform::DialogStep> font_path, font_subs;
        std::string fontpath, subfile;
        int dialogs, beeps;
        std::string error;  // the box after the Filepaths one, if any
    };
    // One character short of file_name_size; the ending slash would bring it to file_name_size.
    // The case expects a beep and a dialog still open, which press(2) then leaves.
    const std::string long_entry(file_name_size - 1, 'p');
    // An existing directory without a slash at its end, so the stored entry must be folder + "/"
    // and no error box may follow.
    const std::string folder = temp_dir.string();
    const Case cases[] = {
        {"defaults confirmed",
         IDOK,
         {press(1)},
         {press(1)},
         default_font_path(),
         default_subst_file(),
         2,
         0,
         ""},
        {"typed, the ending slash added",
         IDOK,
         {type(folder), press(1)},
         {type("/my.sub"), press(1)},
         folder + "/",
         "/my.sub",
         2,
         0,
         ""},
        {"not a directory",
         IDOK,
         {type("/fonts"), press(1)},
         {press(2)},
         "/fonts/",
         "",
         2,
         0,
         "The font path [/fonts/] is not a directory: no font can be found there.\n\nSet it "
         "with the 'filepaths' item on the Options menu."},
        {"empty and cancelled",
         IDOK,
         {type(""), press(1)},
         {type("/x.sub"), press(2)},
         "",
         "",
         2,
         0,
         ""},
        {"too long", IDOK, {type(long_entry), press(1), press(2)}, {press(2)}, "", "", 2, 1, ""},
        {"not confirmed", IDCANCEL, {}, {}, "", "", 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Each case has a profile of its own, named after it, so an entry written by an earlier
        // case can't pass for a result of this one.
        platform::set_profile_path((temp_dir / (std::string(c.name) + ".ini")).string());
        host.queue_answer(c.answer);
        // Both dialogs are queued even for the case answered with IDCANCEL; its expected count of
        // 0 shows that they were not opened.
        host.queue_dialog({"FontPath", c.font_path});
        host.queue_dialog({"FontSubs", c.font_subs});
        command(command_file_paths);
        run();
        // Asserted, since the boxes are indexed below: the confirmation comes first, and a second
        // box only when the case names an error.
        ASSERT_EQ(host.boxes().size(), c.error.empty() ? 1u : 2u);
        EXPECT_EQ(host.boxes()[0].caption, "Filepaths");
        EXPECT_EQ(host.boxes()[0].text, "This will write your file defaults to your win.ini file.");
        EXPECT_EQ(host.boxes()[0].style, 0x0001);
        if (!c.error.empty()) {
            EXPECT_EQ(host.boxes()[1].text, c.error);
        }
        EXPECT_EQ(static_cast<int>(host.dialogs_opened().size()), c.dialogs);
        EXPECT_EQ(host.beeps(), c.beeps);
        // The two entries are independent: "/fonts/" is stored in spite of the error box, while
        // the cancelled second dialog leaves subfile empty.
        EXPECT_EQ(profile_entry("fontpath"), c.fontpath);
        EXPECT_EQ(profile_entry("subfile"), c.subfile);
    }
}

TEST_F(Options, ResetMarginsThenSaveParametersComeBackAfterARestart) {
    set_fixture_paths();
    command(command_down_page);   // DOWN: 3.71428 inches in a 400-pixel-high client area
    command(command_right_page);  // RIGHT: 7.42856 inches in an 800-pixel-wide one
    int16 kept_x = 0, kept_y = 0;
    // Taken between the scrolling and the reset, as then() keeps its place in the queue. The
    // locals are captured by reference and must live until run() returns.
    then([&] {
        kept_x = origin_x;
        kept_y = origin_y;
    });
    command(command_reset_margins);
    then([&] {
        // The scroll offset moves into the margin with its sign turned: 3.71428 inches down
        // becomes a margin of -3.71428 and a scroll of 0.
        EXPECT_NEAR(y_margin, -3.71428, 1e-9);
        EXPECT_NEAR(x_margin, -7.42856, 1e-9);
        EXPECT_DOUBLE_EQ(y_scroll, 0.0);
        EXPECT_DOUBLE_EQ(x_scroll, 0.0);
        // Margin and scroll cancel out, so the origin, and with it the page on the screen, must
        // stay where it was.
        EXPECT_EQ(origin_x, kept_x);
        EXPECT_EQ(origin_y, kept_y);
        EXPECT_EQ(GetScrollPos(main_window, SB_VERT), 0);
        EXPECT_EQ(GetScrollPos(main_window, SB_HORZ), 0);
    });
    // Picks the Size with index 17, the first number of the params entry checked below.
    command(first_size_command + 17);
    host.queue_answer(IDOK);
    command(command_save_parameters);
    run(fixture_dvi("basic.dvi"));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].caption, "Save Parameters");
    EXPECT_EQ(host.boxes()[0].text,
              "This will save your current margin setting (from the last ResetMargins) and "
              "d.p.i. value to your Win.ini file. ");
    // Index, then x margin, then y margin, though the checks above take y first. The margins are
    // written with six decimals and an exponent.
    EXPECT_EQ(profile_entry("params"), "17 -7.428560e+00 -3.714280e+00");

    // The saved values must now come back from the profile, with no document opened.
    restart();
    then([] {
        EXPECT_EQ(resolution_index, 17);
        EXPECT_NEAR(x_margin, -7.42856, 1e-9);
        EXPECT_NEAR(y_margin, -3.71428, 1e-9);
        EXPECT_EQ(saved_params_count, -1);
    });
    run();
}

// The confirmation box still appears once; only the writing depends on its answer.
TEST_F(Options, SaveParametersCancelledWritesNothing) {
    host.queue_answer(IDCANCEL);
    command(command_save_parameters);
    run();
    EXPECT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(profile_entry("params"), "");
}

TEST_F(Options, AboutOpensTheAboutBox) {
    // The press is queued ahead of the command, so that the dialog finds its closing step when it
    // opens.
    host.queue_dialog({"AboutBox", {press(1)}});
    command(command_about);
    run();
    ASSERT_EQ(host.dialogs_opened().size(), 1u);
    EXPECT_EQ(host.dialogs_opened()[0], "AboutBox");
}

}  // namespace
