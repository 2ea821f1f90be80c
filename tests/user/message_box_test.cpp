// Message boxes through the headless host: the answers queued by a test, then
// the defaults.
#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "platform/user.h"

namespace {

// Runs message boxes against a headless host with no window behind them and checks both the
// returned answer and the record the host keeps. The host is a member of the fixture, so TearDown
// uninstalls it before it is destroyed.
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
    // The first two rows differ only in the queued answer, which overrides the default IDNO. A
    // null caption is recorded as "Error".
    const Case cases[] = {
        {0x0134, "Warning", 0, IDNO, "Warning"},
        {0x0134, "Warning", IDYES, IDYES, "Warning"},
        {0x0010, nullptr, 0, IDOK, "Error"},
        {0x0001, "Question", IDCANCEL, IDCANCEL, "Question"},
        {0x0020, "About", 0, IDOK, "About"},
    };
    for (const Case& c : cases) {
        // Empties the record so that each row finds exactly one box.
        host.clear_log();
        if (c.queued) host.queue_answer(c.queued);
        EXPECT_EQ(MessageBox(0, "line one\nline  two", c.caption, c.style), c.expected);
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_EQ(host.boxes()[0].caption, c.recorded_caption);
        // The line break and the double space must come through unchanged.
        EXPECT_EQ(host.boxes()[0].text, "line one\nline  two");
        EXPECT_EQ(host.boxes()[0].style, c.style);
        EXPECT_EQ(host.boxes()[0].answer, c.expected);
        EXPECT_EQ(platform::top_box(), nullptr);
    }
}

}  // namespace
