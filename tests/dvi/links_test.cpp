// Hyperlinks as hyperref writes them with its two DVI drivers: the specials
// read, the targets found at open, and the link areas of a drawn page.
#include "dvi/links.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dvi/document.h"
#include "dvi/page_text.h"
#include "dvi/render.h"
#include "dvi/specials/link_specials.h"
#include "platform/headless/headless_host.h"
#include "platform/host.h"
#include "support/document_test.h"
#include "support/dvi_file.h"
#include "support/files.h"

namespace {

TEST(LinkSpecials, HypertexAndDvipsSpecialsAreRead) {
    using kind = link_special_kind;
    struct Case {
        const char* text;
        kind expected;
        const char* value;
        bool internal;
    };
    const Case cases[] = {
        {"html:<a href=\"#section.1\">", kind::link_start, "section.1", true},
        {"html:<a href=\"https://example.org/a b\">", kind::link_start, "https://example.org/a b",
         false},
        {"HTML:<A HREF='#x'>", kind::link_start, "x", true},
        {"html:<a href=#bare>", kind::link_start, "bare", true},
        {"html:<a name=\"far\">", kind::target, "far", true},
        {"html:</a>", kind::element_end, "", false},
        {"html:< /a >", kind::element_end, "", false},
        {"html:<a href=\"#open", kind::none, "", false},   // no closing >
        {"html:<a href=\"#open>", kind::none, "", false},  // the quote never ends
        {"html:<abbr title=\"x\">", kind::none, "", false},
        {"html:<img src=\"x.png\">", kind::none, "", false},
        {"ps:SDict begin H.S end", kind::region_start, "", false},
        {"ps:SDict begin 14 H.L end", kind::region_end, "", false},
        {"ps:SDict begin H.R end", kind::region_end, "", false},
        {"ps:SDict begin 12 H.A end", kind::region_end, "", false},
        {"ps:SDict begin [/Color [1 0 0]/H /I/Border [0 0 1]BorderArrayPatch/Subtype /Link/Dest "
         "(far) cvn H.B /ANN pdfmark end",
         kind::annotation, "far", true},
        {"ps:SDict begin [/H /I/Action <</Subtype/URI/URI(https://example.org/a\\040b)>>/Subtype "
         "/Link H.B /ANN pdfmark end",
         kind::annotation, "https://example.org/a b", false},
        {"ps:SDict begin [/Dest (a\\(b\\)c (nested)) cvn /ANN pdfmark end", kind::annotation,
         "a(b)c (nested)", true},
        {"ps:SDict begin [/View [/XYZ H.V]/Dest (page.2) cvn /DEST pdfmark end",
         kind::region_target, "page.2", true},
        {"ps:SDict begin [/Dest (never ends cvn /ANN pdfmark end", kind::none, "", false},
        {"ps:SDict begin [/URI(\\", kind::none, "", false},
        {"ps:SDict begin H.S", kind::none, "", false},
        {"ps: H.S end", kind::none, "", false},
        {"color push rgb 1 0 0", kind::none, "", false},
        {"", kind::none, "", false},
    };
    for (const Case& c : cases) {
        const link_special parsed = parse_link_special(c.text);
        EXPECT_EQ(parsed.kind, c.expected) << c.text;
        EXPECT_EQ(parsed.value, c.value) << c.text;
        EXPECT_EQ(parsed.internal, c.internal) << c.text;
    }
}

class LinkPageTest : public test_support::DocumentTest<::testing::TestWithParam<const char*>> {
protected:
    static const page_link* find(const std::string& target) {
        for (const page_link& link : page_links())
            if (link.target == target) return &link;
        return nullptr;
    }
};

// Both drivers' versions of one document give the same links and targets.
TEST_P(LinkPageTest, LinksCoverTheirWordsAndLeadToTheirTargets) {
    test_support::Canvas canvas(800, 1100);
    open(std::string(FOLIOVUE_TEST_DATA) + "/latex/" + GetParam());
    ASSERT_EQ(page_count, 3);
    ASSERT_EQ(render_page(0), 0);
    EXPECT_EQ(links_page(), 0);

    link_target middle, far, section;
    ASSERT_TRUE(find_link_target("middle", &middle));
    ASSERT_TRUE(find_link_target("far", &far));
    ASSERT_TRUE(find_link_target("section.1", &section));
    EXPECT_EQ(middle.page, 1);
    EXPECT_EQ(far.page, 2);
    EXPECT_EQ(section.page, 2);
    EXPECT_GT(far.v, 0);  // an inch down the page, below \vspace*{1in}

    const page_link* to_middle = find("middle");
    const page_link* external = find("https://example.org/a b");
    ASSERT_NE(to_middle, nullptr);
    ASSERT_NE(external, nullptr);
    EXPECT_TRUE(to_middle->internal);
    EXPECT_FALSE(external->internal);
    // The long link to "far" is broken across two lines: boxes on two rows.
    std::set<int> rows;
    for (const page_link& link : page_links())
        if (link.target == "far")
            for (const page_link::box& box : link.boxes) rows.insert(box.top / 10);
    EXPECT_GE(rows.size(), 2u);

    // A click position inside a link's box finds it, and outside none.
    const page_link::box box = to_middle->boxes.front();
    const int16 x = static_cast<int16>((box.left + box.right) / 2);
    const int16 y = static_cast<int16>((box.top + box.bottom) / 2);
    EXPECT_EQ(link_at(x, y), to_middle);
    EXPECT_EQ(link_at(5, 5), nullptr);
    // The areas follow the view when it scrolls.
    origin_y = static_cast<int16>(origin_y + 40);
    EXPECT_EQ(link_at(x, static_cast<int16>(y + 40)), to_middle);
    // Reading another page's text draws nothing and leaves these links alone.
    const std::size_t links = page_links().size();
    page_text text;
    document_open = 1;  // as the window has it
    ASSERT_TRUE(read_page_text(2, text));
    EXPECT_FALSE(text.glyphs.empty());
    EXPECT_EQ(links_page(), 0);
    EXPECT_EQ(page_links().size(), links);
    EXPECT_TRUE(host.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Drivers, LinkPageTest,
                         ::testing::Values("links-hypertex.dvi", "links-dvips.dvi"),
                         [](const auto& info) {
                             return std::string(info.param).find("dvips") != std::string::npos
                                        ? std::string("dvips")
                                        : std::string("hypertex");
                         });

// Links that never end, ends without a start, and a rule set inside a link:
// the page draws, and the open link keeps the ink it had at the page's end.
TEST_F(LinkPageTest, UnbalancedLinkSpecialsAreHarmless) {
    test_dvi::DviPlan plan;
    auto special = [&](const std::string& text) {
        plan.page_body.push_back(239);
        plan.page_body.push_back(static_cast<std::uint8_t>(text.size()));
        plan.page_body.insert(plan.page_body.end(), text.begin(), text.end());
    };
    auto rule = [&] {
        for (int byte : {132, 0, 8, 0, 0, 0, 8, 0, 0})
            plan.page_body.push_back(static_cast<std::uint8_t>(byte));
    };
    special("html:</a>");
    special("ps:SDict begin 14 H.L end");
    special("ps:SDict begin [/Dest (lost) cvn /ANN pdfmark end");
    for (int i = 0; i < 100; ++i) special("html:<a href=\"#deep\">");
    rule();
    special("ps:SDict begin H.S end");
    rule();
    plan.pages = 2;
    test_support::Canvas canvas(800, 1100);
    open(test_support::write_file("unbalanced.dvi", test_dvi::build_dvi(plan).data));
    for (int page = 0; page < page_count; ++page) {
        ASSERT_EQ(render_page(page), 0);
        ASSERT_FALSE(page_links().empty());
        for (const page_link& link : page_links()) {
            EXPECT_EQ(link.target, "deep");
            EXPECT_FALSE(link.boxes.empty());
        }
    }
    link_target target;
    EXPECT_FALSE(find_link_target("deep", &target));
}

}  // namespace
