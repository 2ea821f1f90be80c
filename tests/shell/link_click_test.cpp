// Clicks on links in the running viewer: a link to anything but the web or
// mail is asked about first, and a link whose target is not in the document
// goes nowhere.
#include <gtest/gtest.h>

#include "core/commands.h"
#include "dvi/links.h"
#include "platform/host.h"
#include "platform/user.h"
#include "shell_run.h"
#include "support/dvi_file.h"
#include "support/files.h"

namespace {

// A page of links, each around a rule one inch wide, an inch apart, the
// first an inch down.
std::string links_document(const std::vector<std::string>& targets) {
    test_dvi::DviPlan plan;
    auto special = [&](const std::string& text) {
        plan.page_body.push_back(239);
        plan.page_body.push_back(static_cast<std::uint8_t>(text.size()));
        plan.page_body.insert(plan.page_body.end(), text.begin(), text.end());
    };
    constexpr std::uint32_t inch = 4736287;  // 72.27 pt in scaled points
    test_support::Bytes start;
    start.u8(160).u32(inch);  // down4: the first an inch down the page
    plan.page_body = start.data;
    for (const std::string& target : targets) {
        special("html:<a href=\"" + target + "\">");
        test_support::Bytes rule;
        rule.u8(137).u32(inch / 10).u32(inch);  // put_rule: 0.1 in high, 1 in wide
        rule.u8(160).u32(inch);                 // down4: an inch lower
        plan.page_body.insert(plan.page_body.end(), rule.data.begin(), rule.data.end());
        special("html:</a>");
    }
    return test_support::write_file("links.dvi", test_dvi::build_dvi(plan).data);
}

class LinkClick : public ShellRun {
protected:
    void click_link(int index) {
        ASSERT_LT(static_cast<std::size_t>(index), page_links().size());
        const page_link::box& box = page_links()[static_cast<std::size_t>(index)].boxes.front();
        platform::mouse_input(main_window, WM_LBUTTONDOWN, (box.left + box.right) / 2,
                              (box.top + box.bottom) / 2);
    }
};

TEST_F(LinkClick, OnlyWebAndMailLinksOpenWithoutAsking) {
    set_fixture_paths();
    then([&] {
        ASSERT_EQ(page_links().size(), 4u);
        click_link(0);  // https: handed over at once
    });
    then([&] {
        EXPECT_TRUE(host.boxes().empty());
        click_link(1);  // file: asked about, and No is the answer
    });
    then([&] {
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_NE(host.boxes()[0].text.find("file:///tmp/a.pdf"), std::string::npos);
        host.queue_answer(IDYES);
        click_link(1);  // asked again, and Yes
    });
    then([&] {
        click_link(2);  // mailto: at once
    });
    then([&] {
        click_link(3);  // a target the document does not have: a beep, nothing else
    });
    then([&] {
        EXPECT_EQ(host.opened_urls(),
                  (std::vector<std::string>{"https://example.org/", "file:///tmp/a.pdf",
                                            "mailto:someone@example.org"}));
        EXPECT_EQ(host.boxes().size(), 2u);
        EXPECT_EQ(host.beeps(), 1);
        EXPECT_EQ(current_page, 0);
        command(command_exit);
    });
    run(links_document(
        {"https://example.org/", "file:///tmp/a.pdf", "mailto:someone@example.org", "#nowhere"}));
}

}  // namespace
