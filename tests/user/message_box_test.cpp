// Message boxes through the headless host, and the window basics that other
// parts of the program rely on from the start.
#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "platform/user.h"

namespace {

LRESULT plain_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::reset_user_state();
        platform::set_host(&host);
    }
    void TearDown() override {
        platform::reset_user_state();
        platform::set_host(nullptr);
    }
    platform::HeadlessHost host;
};

TEST_F(MessageBoxTest, AnswersComeFromTheQueueThenTheDefaults) {
    struct Case {
        WORD style;
        const char* caption;
        int queued;  // 0: none
        int expected;
        const char* recorded_caption;
    };
    const Case cases[] = {
        {0x0134, "Warning", 0, IDNO, "Warning"},
        {0x0134, "Warning", IDYES, IDYES, "Warning"},
        {0x0010, nullptr, 0, IDOK, "Error"},
        {0x0001, "Question", IDCANCEL, IDCANCEL, "Question"},
        {0x0020, "About", 0, IDOK, "About"},
    };
    for (const Case& c : cases) {
        host.clear_log();
        if (c.queued) host.queue_answer(c.queued);
        EXPECT_EQ(MessageBox(0, "line one\nline  two", c.caption, c.style), c.expected);
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_EQ(host.boxes()[0].caption, c.recorded_caption);
        EXPECT_EQ(host.boxes()[0].text, "line one\nline  two");
        EXPECT_EQ(host.boxes()[0].style, c.style);
        EXPECT_EQ(host.boxes()[0].answer, c.expected);
        EXPECT_EQ(platform::top_box(), nullptr);
    }
}

TEST_F(MessageBoxTest, WindowGetsItsClassMenuAndTitle) {
    platform::MenuResource menu;
    menu.popups.push_back({"&File", {{101, "&Open...", false, false}, {0, "", true, false}}});
    menu.popups.push_back({"&Size", {{120, "100dpi", false, true}}});
    platform::register_menu("TestMenu", menu);
    WNDCLASS wc;
    wc.lpfnWndProc = plain_procedure;
    wc.lpszMenuName = "testmenu";
    wc.lpszClassName = "TestClass";
    ASSERT_TRUE(RegisterClass(&wc));
    const HWND window = CreateWindow("testclass", "Title", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                     CW_USEDEFAULT, 0, 0, 0, 1, nullptr);
    ASSERT_NE(window, 0);
    const HMENU handle = GetMenu(window);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(CheckMenuItem(handle, 120, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(handle, 101, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(handle, 999, MF_CHECKED), -1);
    EXPECT_TRUE(platform::find_menu_state(handle)->popups[0].items[0].checked);
    EXPECT_FALSE(platform::find_menu_state(handle)->popups[1].items[0].checked);

    SetWindowText(window, "Foliovue - a.dvi");
    char title[8];
    EXPECT_EQ(GetWindowText(window, title, sizeof title), 7);
    EXPECT_STREQ(title, "Foliovu");
}

}  // namespace
