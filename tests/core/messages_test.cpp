// Error, warning and report boxes through the headless host: what each box
// shows, when it is suppressed, what a Yes answer switches off, and the check
// marks of the three toggles.
#include "core/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/commands.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "platform/resources.h"
#include "platform/user.h"

namespace {

// Drives the message routines against a recording host and checks the boxes, flags and menu marks
// they leave behind. Each test starts from reset viewer and user state with a fresh host and a
// real main window, because the check marks are read back from that window's menu. A test flips a
// toggle, may queue an answer, triggers a message and then reads the recorded boxes. An answer has
// to be queued before the call that shows its box.
LRESULT test_window_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

// A main window whose menu holds the three toggle items, unchecked, and a
// headless host that records every box.
class MessagesTest : public ::testing::Test {
protected:
    // The order matters: the state is reset and the host installed before anything creates a
    // window, and the menu and class are registered before CreateWindow names them. A failed
    // assertion here makes GoogleTest skip the test body.
    void SetUp() override {
        reset_viewer_state();
        platform::reset_user_state();
        platform::set_host(&host);

        platform::MenuResource menu;
        menu.popups.push_back({"&Options",
                               {{command_warnings, "&Warnings"},
                                {command_debug_font_success, "DebugFont&Success"},
                                {command_debug_font_fail, "DebugFontFai&l"}}});
        platform::register_menu("MessagesTestMenu", menu);
        WNDCLASS window_class;
        window_class.lpfnWndProc = test_window_procedure;
        // The window gets its menu through the class, since CreateWindow below is passed 0 as its
        // menu.
        window_class.lpszMenuName = "MessagesTestMenu";
        window_class.lpszClassName = "MessagesTest";
        RegisterClass(&window_class);
        main_window = CreateWindow("MessagesTest", "test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0,
                                   0, 0, nullptr);
        ASSERT_NE(main_window, 0);
        ASSERT_NE(GetMenu(main_window), 0);
    }
    // The host is uninstalled last and before the fixture is destroyed, so the platform layer does
    // not keep a pointer to a dead member.
    void TearDown() override {
        platform::reset_user_state();
        platform::set_host(nullptr);
    }

    // Searches every popup for the id. It relies on SetUp having proved that the window has a
    // menu, and an unknown id fails the test instead of passing as unchecked.
    bool checked(WORD id) {
        const platform::Menu* menu = platform::find_menu_state(GetMenu(main_window));
        for (const auto& popup : menu->popups)
            for (const auto& item : popup.items)
                if (item.id == id) return item.checked;
        ADD_FAILURE() << "no menu item " << id;
        return false;
    }

    const platform::RecordedBox& only_box() {
        EXPECT_EQ(host.boxes().size(), 1u);
        return host.boxes().back();
    }

    // GoogleTest builds a new fixture for each test, so no boxes or queued answers carry over from
    // another test.
    platform::HeadlessHost host;
    // Begins with a newline to set it off from the warning. Reports end in a newline of their own,
    // so a blank line appears before the question there.
    const std::string question = "\nIgnore further warnings?";
};

TEST_F(MessagesTest, ErrorBoxIsShownEvenWhileWarningsAreOff) {
    // Guards the premise: without suppression in force, the box below would prove nothing about
    // errors ignoring it.
    ASSERT_NE(warnings_suppressed, 0);
    show_error("  PRE occurs within file");
    const platform::RecordedBox& box = only_box();
    EXPECT_EQ(box.owner, main_window);
    EXPECT_EQ(box.text, "  PRE occurs within file");
    EXPECT_EQ(box.caption, "Foliovue Error");
    EXPECT_EQ(box.style, 0x0010);
}

TEST_F(MessagesTest, WarningsStartSuppressedAndShowOnceSwitchedOn) {
    show_warning("Font file too long");
    EXPECT_TRUE(host.boxes().empty());
    EXPECT_FALSE(checked(command_warnings));

    toggle_warnings();
    EXPECT_EQ(warnings_suppressed, 0);
    EXPECT_TRUE(checked(command_warnings));
    show_warning(" Out of space for fonts -\n skipping characters");
    const platform::RecordedBox& box = only_box();
    EXPECT_EQ(box.owner, main_window);
    EXPECT_EQ(box.text,
              " Out of space for fonts -\n skipping characters\nIgnore further warnings?");
    EXPECT_EQ(box.caption, "Foliovue Warning");
    EXPECT_EQ(box.style, 0x0134);
}

// Once per document file and key; nothing is counted while warnings are off,
// so the first occasion after they are turned on tells.
TEST_F(MessagesTest, WarnOnceCountsOnlyWhatItShows) {
    std::snprintf(dvi_path, sizeof dvi_path, "%s", "/docs/a.dvi");
    warn_once("figure\nplot.eps", "Figure file plot.eps not found.");
    EXPECT_TRUE(host.boxes().empty());

    toggle_warnings();
    // With warnings on, the four calls give three boxes: plot and other under a.dvi, then plot
    // again under b.dvi. The immediate repeat adds none, and the earlier suppressed call did not
    // use up the first.
    warn_once("figure\nplot.eps", "Figure file plot.eps not found.");
    warn_once("figure\nplot.eps", "Figure file plot.eps not found.");
    warn_once("figure\nother.eps", "Figure file other.eps not found.");
    std::snprintf(dvi_path, sizeof dvi_path, "%s", "/docs/b.dvi");
    warn_once("figure\nplot.eps", "Figure file plot.eps not found.");
    ASSERT_EQ(host.boxes().size(), 3u);
    EXPECT_EQ(host.boxes()[0].text, "Figure file plot.eps not found." + question);
    EXPECT_EQ(host.boxes()[1].text, "Figure file other.eps not found." + question);
    EXPECT_EQ(host.boxes()[2].text, "Figure file plot.eps not found." + question);
}

TEST_F(MessagesTest, OnlyYesSwitchesWarningsOff) {
    toggle_warnings();
    // The flag is still off after each of these answers, so one toggle before the loop serves all
    // three rounds.
    for (int answer : {IDNO, IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        host.queue_answer(answer);
        show_warning("w");
        EXPECT_EQ(warnings_suppressed, 0);
        EXPECT_TRUE(checked(command_warnings));
    }
    host.queue_answer(IDYES);
    show_warning("w");
    EXPECT_NE(warnings_suppressed, 0);
    EXPECT_FALSE(checked(command_warnings));
    // Four boxes by now: three from the loop and the one answered Yes. The count stays at four
    // while suppressed and becomes five after the toggle.
    const std::size_t shown = host.boxes().size();
    show_warning("w");
    EXPECT_EQ(host.boxes().size(), shown);

    toggle_warnings();  // choosing the item again re-enables them
    show_warning("w");
    EXPECT_EQ(host.boxes().size(), shown + 1);
}

TEST_F(MessagesTest, LongWarningsAndReportsAreShownWhole) {
    toggle_warnings();
    const std::string longest(511, 'm');  // all of message_text
    // The box text is 511 characters plus the 25 of the question, 536 in all, so it cannot be cut
    // to what message_text holds.
    show_warning(longest.c_str());
    EXPECT_EQ(host.boxes().back().text, longest + question);

    toggle_debug_font_fail();
    const std::string path(300, 'p');
    report_open(nullptr, path.c_str(), "rb");
    EXPECT_EQ(host.boxes().back().text,
              "%Open [" + path + "] mode [rb]--[FAILED]\n\nIgnore further warnings?");
}

TEST_F(MessagesTest, ReportsFollowTheirOwnTogglesOnly) {
    int dummy = 0;
    stream opened = reinterpret_cast<stream>(&dummy);  // never read, only tested for null
    report_open(opened, "a.dvi", "rb");
    report_open(nullptr, "b.pk", "rb");
    EXPECT_TRUE(host.boxes().empty());

    toggle_debug_font_fail();
    EXPECT_TRUE(checked(command_debug_font_fail));
    // Only the failure toggle is on, so a successful open must still stay silent.
    report_open(opened, "a.dvi", "rb");
    EXPECT_TRUE(host.boxes().empty());
    report_open(nullptr, "cmr10.pk", "rb");  // shown although warnings are off
    const platform::RecordedBox& box = only_box();
    EXPECT_EQ(box.text, "%Open [cmr10.pk] mode [rb]--[FAILED]\n\nIgnore further warnings?");
    EXPECT_EQ(box.caption, "Foliovue");
    EXPECT_EQ(box.style, 0x0134);
    EXPECT_EQ(box.owner, main_window);
}

TEST_F(MessagesTest, YesToASuccessReportSwitchesOffThatToggleOnly) {
    int dummy = 0;
    stream opened = reinterpret_cast<stream>(&dummy);
    toggle_debug_font_success();
    toggle_debug_font_fail();
    host.queue_answer(IDYES);
    report_open(opened, "fonts.sub", "r");
    EXPECT_EQ(host.boxes().back().text,
              "%Open [fonts.sub] mode [r]--[OK]\n\nIgnore further warnings?");
    EXPECT_EQ(debug_font_success, 0);
    EXPECT_FALSE(checked(command_debug_font_success));
    EXPECT_NE(debug_font_fail, 0);
    EXPECT_TRUE(checked(command_debug_font_fail));
    // Still at its starting value: a Yes to a report does not touch the warnings flag.
    EXPECT_NE(warnings_suppressed, 0);

    // The success toggle is now off, so the count stays at one; the failure report below makes it
    // two.
    report_open(opened, "fonts.sub", "r");
    EXPECT_EQ(host.boxes().size(), 1u);
    host.queue_answer(IDYES);
    report_open(nullptr, "x.pk", "rb");
    EXPECT_EQ(host.boxes().size(), 2u);
    EXPECT_EQ(debug_font_fail, 0);
    EXPECT_FALSE(checked(command_debug_font_fail));
}

TEST_F(MessagesTest, TogglesFlipTheirFlagAndCheckMark) {
    struct Toggle {
        void (*toggle)();
        WORD command;
        // Reads the flag as "on" for each row, because warnings are stored inverted, as a
        // suppression flag.
        bool (*on)();
    };
    const Toggle toggles[] = {
        {toggle_warnings, command_warnings, [] { return warnings_suppressed == 0; }},
        {toggle_debug_font_success, command_debug_font_success,
         [] { return debug_font_success != 0; }},
        {toggle_debug_font_fail, command_debug_font_fail, [] { return debug_font_fail != 0; }},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.command);
        EXPECT_FALSE(t.on());
        t.toggle();
        EXPECT_TRUE(t.on());
        EXPECT_TRUE(checked(t.command));
        t.toggle();
        EXPECT_FALSE(t.on());
        EXPECT_FALSE(checked(t.command));
    }
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(MessagesTest, FormatMessageIsCutAtTheBuffer) {
    EXPECT_STREQ(format_message("font %ld undefined", 42L), "font 42 undefined");
    const std::string long_name(1000, 'n');
    const char* text = format_message("can't open [%s]", long_name.c_str());
    // The result is the shared buffer itself, so the next call overwrites it.
    EXPECT_EQ(text, message_text);
    // The prefix takes 12 characters, which leaves room for 499 of the 1000 n's; the closing
    // bracket is lost.
    EXPECT_EQ(std::string(text), ("can't open [" + long_name).substr(0, 511));

    // The buffer may be one of its own arguments.
    format_message("%s", "cmr10");
    // Writing straight into the buffer would put the seven characters of " font [" over "cmr10"
    // before %s had read it.
    EXPECT_STREQ(format_message(" font [%s] is missing", message_text), " font [cmr10] is missing");
}

}  // namespace
