// What Find matches in the pages' text: case, blanks and line ends, letters
// from ligatures and accents, hyphenated words, and where it goes next.
#include <filesystem>
#include <string>

#include "core/commands.h"
#include "dvi/page_text.h"
#include "platform/host.h"
#include "platform/user.h"
#include "shell/find.h"
#include "shell/text_view.h"
#include "shell_run.h"

namespace {

class Find : public ShellRun {
protected:
    void SetUp() override {
        ShellRun::SetUp();
        set_fixture_paths();
    }
    static std::string text_dvi() { return std::string(FOLIOVUE_TEST_DATA) + "/text/ot1_text.dvi"; }
    // The text a span covers.
    static std::string text_of(const text_span& span) {
        page_text text;
        read_page_text(span.page, text);
        return text_between(text, span.first, span.last);
    }
};

TEST_F(Find, MatchesWithoutRegardToCaseAcrossLinesAndLigatures) {
    const struct {
        const char* query;
        int page;  // counted from 0
        const char* found;
    } cases[] = {
        {"CAF\u00C9", 0, "Caf\u00E9"},                       // case of an accented letter
        {"office   with fluffy", 0, "office with\nfluffy"},  // blanks and a line end
        {"effici", -1, ""},                                  // not there
        {"ffi", 0, "ffi"},                                   // the letters of a ligature
        {"officer", 0, "officer"},
        {"international", 0, "international"},  // hyphenated at a line end
        {"\u201Cdouble", 0, "\u201Cdouble"},
        {"straSSe", -1, ""},  // folding is one to one: no \u00DF = ss
        {"XYLOPHONE", 2, "xylophone"},
        {"ends here. The", 1, "ends here.\nThe"},
        {"  ", -1, ""},  // nothing to look for
    };
    then([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.query);
            current_page = 0;
            found_span = {};
            text_span match;
            const bool found = find_match(c.query, false, match);
            EXPECT_EQ(found, c.page >= 0);
            if (!found) continue;
            EXPECT_EQ(match.page, c.page);
            EXPECT_EQ(text_of(match), c.found);
        }
    });
    command(command_exit);
    run(text_dvi());
}

TEST_F(Find, NextAndPreviousGoRoundTheDocument) {
    then([&] {
        ASSERT_EQ(page_count, 3);
        current_page = 2;  // from the last page, "Ligatures" is found on the first
        text_span match;
        ASSERT_TRUE(find_match("ligatures", false, match));
        EXPECT_EQ(match.page, 0);
        current_page = 0;  // backward from the first page round to the last
        ASSERT_TRUE(find_match("xylophone", true, match));
        EXPECT_EQ(match.page, 2);
        current_page = 2;  // without a match, the page shown from its end
        ASSERT_TRUE(find_match("the", true, match));
        EXPECT_EQ(text_of(match), "the");
        found_span = match;
        text_span before;
        ASSERT_TRUE(find_match("the", true, before));
        EXPECT_EQ(before.page, 2);
        EXPECT_LT(before.first, match.first);
    });
    command(command_exit);
    run(text_dvi());
}

TEST_F(Find, NothingToFindWithoutADocument) {
    then([&] {
        text_span match;
        EXPECT_FALSE(find_match("anything", false, match));
        platform::find_bar_typed(main_window, "anything");
        SendMessage(main_window, WM_COMMAND, command_find_next, 0);
        const platform::Window* w = platform::find_window(main_window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->find_bar.status, "not found");
    });
    command(command_exit);
    run();
}

// A new version of the document under the same name, with as many pages: the
// match no longer shows, since its page now holds other text.
TEST_F(Find, AMatchEndsWhenANewVersionChangesItsText) {
    const std::filesystem::path copy = temp_dir / "paper.dvi";
    std::filesystem::copy_file(text_dvi(), copy);
    then([&] {
        text_span match;
        ASSERT_TRUE(find_match("xylophone", false, match));
        found_span = match;
        current_page = match.page;
        EXPECT_TRUE(span_shown(found_span));
        std::filesystem::copy_file(fixture_dvi("basic.dvi"), copy,
                                   std::filesystem::copy_options::overwrite_existing);
    });
    command(command_reload);
    then([&] {
        ASSERT_EQ(page_count, 3);
        EXPECT_FALSE(span_shown(found_span));
    });
    command(command_exit);
    run(copy.string());
}

}  // namespace
