// Page turning, Goto, scrolling by keys and scroll bars, the double click on
// the vertical scroll bar and the paint deferral.
#include <algorithm>
#include <fstream>
#include <string>

#include "core/commands.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell_run.h"
#include "support/bytes.h"
#include "support/page_turn_clicks.h"

namespace {

// Drives the running viewer through page commands, keys, scroll bars and thumb drops, and checks
// the page, the scroll offsets, the thumb positions and when paints happen. A test first queues
// its steps with then, command and settle; they are played in order by run(). start_at queues a
// known, scrolled view, empties the paint log and notes the time, so that the steps after it can
// count paints and measure their delay. Many steps hold the test's tables and locals by reference,
// so these have to live until run() returns.
class Navigation : public ShellRun {
protected:
    void SetUp() override {
        ShellRun::SetUp();
        set_fixture_paths();
        host.set_double_click_time(400);  // paints wait 420 ms
    }
    // Puts the view at `page`, scrolled, with nothing waiting to be painted.
    void start_at(int16 page) {
        // Queued, not done now: a loop that calls start_at for each case gets the view set anew
        // before that case's input when run() plays the steps.
        then([this, page] {
            current_page = page;
            y_scroll = -0.5;
            x_scroll = -0.25;
            // The origins are worked out from the offsets just set. Left alone, they would still
            // belong to the previous view, and the later comparisons with compute_origin_x() and
            // compute_origin_y() could fail for cases that do not move.
            origin_x = compute_origin_x();
            origin_y = compute_origin_y();
            watch_paints();
            paints.clear();
            start_time = GetCurrentTime();
        });
    }
    // When start_at's step ran, in milliseconds; paint times are measured from it.
    DWORD start_time = 0;
};

// goto_text is read only when id is command_goto. The pages here count from 0 but the text typed
// into the box counts from 1, so "2" leads to page 1.
struct PageCase {
    const char* name;
    int16 start;
    WORD id;
    const char* goto_text;  // for 113; nullptr: Cancel
    int16 page;
    bool moved;  // turned the page: painted at once, from the top
};

// The document has pages 0 to 2. Text that names none of them leaves the view alone: "0", "-2" and
// "4" all stay on page 1. Blanks are accepted before a digit, so "  3" gives page 2, but not
// before the star.
TEST_F(Navigation, PageCommandsAtAndAwayFromTheEnds) {
    const PageCase cases[] = {
        {"Next", 0, command_next, "", 1, true},
        {"Next at the end", 2, command_next, "", 2, false},
        {"Prior", 1, command_prior, "", 0, true},
        {"Prior at the start", 0, command_prior, "", 0, false},
        {"FirstPage", 2, command_first_page, "", 0, true},
        {"FirstPage on it", 0, command_first_page, "", 0, false},
        {"LastPage", 0, command_last_page, "", 2, true},
        {"LastPage on it", 2, command_last_page, "", 2, false},
        {"Goto 2", 0, command_goto, "2", 1, true},
        {"Goto *", 0, command_goto, "*", 2, true},
        {"Goto 12abc", 0, command_goto, "12abc", 0, false},
        {"Goto 3 with blanks", 0, command_goto, "  3", 2, true},
        {"Goto the current page", 1, command_goto, "2", 1, false},
        {"Goto 0", 1, command_goto, "0", 1, false},
        {"Goto -2", 1, command_goto, "-2", 1, false},
        {"Goto past the end", 1, command_goto, "4", 1, false},
        {"Goto blank star", 1, command_goto, " *", 1, false},
        {"Goto cancelled", 1, command_goto, nullptr, 1, false},
    };
    // Counts the checks that really ran; without it, a run that ended early would pass with cases
    // never looked at.
    int checked = 0;
    for (const auto& c : cases) {
        start_at(c.start);
        if (c.id == command_goto) {
            using Kind = platform::DialogStep::Kind;
            // Command 1 accepts the box and command 2 cancels it, so the cancelled case needs no
            // text step.
            platform::DialogScript script{"GotoBox", {}};
            if (c.goto_text != nullptr) {
                script.steps = {{Kind::SetText, control_entry, c.goto_text, 0, 0, false},
                                {Kind::Command, 1, "", 0, 0, false}};
            } else {
                script.steps = {{Kind::Command, 2, "", 0, 0, false}};
            }
            // Scripts are handed to the host while the steps are still being built, one for each
            // Goto row and in the order of the rows, so that every Goto command meets its own
            // text.
            host.queue_dialog(script);
        }
        command(c.id);
        then([&, this] {
            SCOPED_TRACE(c.name);
            ++checked;
            EXPECT_EQ(current_page, c.page);
            EXPECT_DOUBLE_EQ(x_scroll, -0.25);
            // FirstPage and LastPage go to the top even when the page stays the same: "FirstPage
            // on it" ends at 0.0 without a paint, while "Next at the end" keeps -0.5.
            const bool to_top = c.moved || c.id == command_first_page || c.id == command_last_page;
            EXPECT_DOUBLE_EQ(y_scroll, to_top ? 0.0 : -0.5);
            if (to_top) {
                EXPECT_EQ(GetScrollPos(main_window, SB_VERT), 0);
            }
            EXPECT_EQ(origin_y, compute_origin_y());
            // ASSERT leaves the step here on a wrong count, before paints[0] could be read from an
            // empty log.
            ASSERT_EQ(paints.size(), c.moved ? 1u : 0u);
            if (c.moved) {
                EXPECT_EQ(paints[0].time, start_time);  // not held back
            }
        });
    }
    run(fixture_dvi("basic.dvi"));
    EXPECT_EQ(checked, static_cast<int>(std::size(cases)));
}

TEST_F(Navigation, ADocumentWithoutPagesOpensAndIsNeverPainted) {
    // Preamble, then a postamble whose last-page pointer is -1 and page count 0.
    test_support::Bytes file;
    // The preamble takes 1 + 1 + 4 + 4 + 4 + 1 = 15 bytes, which puts the postamble at offset 15.
    file.u8(247).u8(2).u32(25400000).u32(473628672).u32(1000).u8(0);
    file.u8(248).u32(0xFFFFFFFF).u32(25400000).u32(473628672).u32(1000);
    file.u32(1000).u32(1000).u16(1).u16(0);
    // The 15 points back to the byte 248 above and must change if the preamble grows. A DVI file
    // ends with at least four bytes of 223.
    file.u8(249).u32(15).u8(2).repeat(223, 4);
    const auto path = temp_dir / "empty.dvi";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data.data()), file.size());

    then([this] {
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(page_count, 0);
        watch_paints();
    });
    command(command_last_page);
    then([] { EXPECT_EQ(current_page, 0); });  // page 0, not index -1
    for (const WORD id : {command_next, command_prior, command_last_page}) command(id);
    // The last argument marks the second press of a double click, which would turn the page if
    // there were one.
    then([] { platform::scroll_press(main_window, SB_VERT, SB_LINEDOWN, true); });
    settle([this] {
        EXPECT_EQ(current_page, 0);
        // Paints still arrive and are logged; they just leave no ink.
        EXPECT_GE(paints.size(), 1u);
        EXPECT_EQ(document_open, 1);  // nothing was drawn, so nothing failed
        EXPECT_FALSE(client_has_ink());
    });
    run(path.string());
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Navigation, ASingleClickScrollsAndPaintsOnlyAfterTheDoubleClickTime) {
    start_at(0);
    then([] {
        // Starting from the top makes the expected offset exactly one line step: 400 rows *
        // 0.00071428 = 0.285712.
        y_scroll = 0.0;
        platform::scroll_press(main_window, SB_VERT, SB_LINEDOWN, false);
    });
    settle([this] {
        EXPECT_NEAR(y_scroll, -0.285712, 1e-9);
        ASSERT_EQ(paints.size(), 1u);
        // Held back for the double-click time + 20 ms, then painted.
        EXPECT_GE(paints[0].time - start_time, 420u);
        EXPECT_LT(paints[0].time - start_time, 500u);
        // The bar counts hundredths of the offset and drops the fraction: 0.285712 gives 28, not
        // 29.
        EXPECT_EQ(GetScrollPos(main_window, SB_VERT), 28);  // moved by the paint
    });
    run(fixture_dvi("basic.dvi"));
}

// The table the Qt viewer's tests run too.
TEST_F(Navigation, ADoubleClickTurnsThePageAndPaintsOnce) {
    for (const test_support::page_turn_click& c : test_support::page_turn_clicks()) {
        start_at(c.start);
        then([&c] {
            // The first press is a plain click and already starts a delayed paint. The second must
            // take that paint over, since one paint is expected for both.
            platform::scroll_press(main_window, SB_VERT, c.code, false);
            platform::scroll_press(main_window, SB_VERT, c.code, true);
        });
        settle([&c, this] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(current_page, c.page);
            EXPECT_NEAR(y_scroll, c.y, 1e-9);
            ASSERT_EQ(paints.size(), 1u);
            EXPECT_GE(paints[0].time - start_time, 420u);
        });
    }
    run(fixture_dvi("basic.dvi"));
}

TEST_F(Navigation, KeysAndScrollBarsMoveByFractionsOfTheClient) {
    struct Case {
        const char* name;
        std::function<void()> input;
        double dx, dy;
        bool at_once;
    };
    // The id is captured by value, because the parameter is gone by the time the returned function
    // is called.
    auto key = [](WORD id) { return [id] { platform::menu_command(main_window, id); }; };
    auto bar = [](std::int16_t which, WORD code) {
        return [which, code] { platform::scroll_press(main_window, which, code, false); };
    };
    // 800 x 400 client area.
    const Case cases[] = {
        {"Left", key(command_left_line), 0.571424, 0, true},
        {"LEFT", key(command_left_page), 7.42856, 0, true},
        {"Right", key(command_right_line), -0.571424, 0, true},
        {"RIGHT", key(command_right_page), -7.42856, 0, true},
        {"Up", key(command_up_line), 0, 0.285712, true},
        {"UP", key(command_up_page), 0, 3.71428, true},
        {"Down", key(command_down_line), 0, -0.285712, true},
        {"DOWN", key(command_down_page), 0, -3.71428, true},
        {"bar right arrow", bar(SB_HORZ, SB_LINEDOWN), -0.285712, 0, true},
        {"bar left page", bar(SB_HORZ, SB_PAGEUP), 3.71428, 0, true},
        {"bar up arrow", bar(SB_VERT, SB_LINEUP), 0, 0.285712, false},
        {"bar down page", bar(SB_VERT, SB_PAGEDOWN), 0, -3.71428, false},
        {"bar end scroll", bar(SB_VERT, SB_ENDSCROLL), 0, 0, false},
    };
    int checked = 0;
    for (const auto& c : cases) {
        start_at(1);
        then(c.input);
        then([&c, &checked, this] {
            SCOPED_TRACE(c.name);
            EXPECT_NEAR(x_scroll, -0.25 + c.dx, 1e-9);
            EXPECT_NEAR(y_scroll, -0.5 + c.dy, 1e-9);
            EXPECT_EQ(origin_x, compute_origin_x());
            EXPECT_EQ(origin_y, compute_origin_y());
            // The end of a scroll moves nothing and so must not paint either.
            if (c.dx == 0 && c.dy == 0) {
                EXPECT_EQ(paints.size(), 0u);
            } else {
                ASSERT_EQ(paints.size(), 1u);
                // Keys and the horizontal bar paint at once, vertical steps wait.
                EXPECT_EQ(paints[0].time - start_time >= 420, !c.at_once);
            }
            ++checked;
        });
    }
    run(fixture_dvi("basic.dvi"));
    EXPECT_EQ(checked, static_cast<int>(std::size(cases)));
}

// The key alone moves by a page step and with Shift by a line step. In this table dx is a change
// from -0.25, but dy is the final y_scroll, with the starting -0.5 already added.
TEST_F(Navigation, AcceleratorKeysGiveTheirCommands) {
    struct Case {
        WORD key;
        bool shift;
        int16 page;
        double dx, dy;
    };
    const Case cases[] = {
        {VK_NEXT, false, 2, 0, 0},
        {VK_PRIOR, false, 0, 0, 0},
        {VK_HOME, false, 0, 0, 0},
        {VK_END, false, 2, 0, 0},
        {VK_LEFT, true, 1, 0.571424, -0.5},
        {VK_LEFT, false, 1, 7.42856, -0.5},
        {VK_RIGHT, true, 1, -0.571424, -0.5},
        {VK_RIGHT, false, 1, -7.42856, -0.5},
        {VK_UP, true, 1, 0, -0.5 + 0.285712},
        {VK_UP, false, 1, 0, -0.5 + 3.71428},
        {VK_DOWN, true, 1, 0, -0.5 - 0.285712},
        {VK_DOWN, false, 1, 0, -0.5 - 3.71428},
    };
    for (const auto& c : cases) {
        start_at(1);
        then([&c] { platform::key_down(main_window, c.key, c.shift); });
        then([&c] {
            // Gives each key and Shift pair its own number: VK_LEFT is 37, so it shows as 74 alone
            // and 75 with Shift.
            SCOPED_TRACE(c.key * 2 + c.shift);
            EXPECT_EQ(current_page, c.page);
            EXPECT_NEAR(x_scroll, -0.25 + c.dx, 1e-9);
            // Every case starts on page 1, so still being there marks a scrolling key; for the
            // others dy is only a filler.
            if (c.page == 1) {
                EXPECT_NEAR(y_scroll, c.dy, 1e-9);
            }
        });
    }
    run(fixture_dvi("basic.dvi"));
}

// A drop sets the offset to minus a hundredth of the position: 1200 gives -12.0 and 150 gives
// -1.5.
TEST_F(Navigation, ThumbDropsMoveToThePositionAndPaintAtOnce) {
    start_at(1);
    then([] {
        platform::scroll_thumb(main_window, SB_VERT, 1200, true);
        platform::scroll_thumb(main_window, SB_HORZ, 150, true);
    });
    then([this] {
        EXPECT_DOUBLE_EQ(y_scroll, -12.0);
        EXPECT_DOUBLE_EQ(x_scroll, -1.5);
        EXPECT_GE(paints.size(), 1u);
        // The view goes all the way to the dropped position, but the vertical thumb comes to rest
        // at 1100.
        EXPECT_EQ(GetScrollPos(main_window, SB_VERT), 1100);
        EXPECT_EQ(GetScrollPos(main_window, SB_HORZ), 150);
    });
    run(fixture_dvi("basic.dvi"));
}

// At 300dpi a thumb position stands for more of the page, so that the ends
// of the bars reach the page's bottom and right edge; the thumb then follows
// the keys and arrows in the same scale. Page 1 of basic.dvi ends with its
// page number, 2788 rows below the origin; its text is 1950 columns wide.
TEST_F(Navigation, ThumbsAt300dpiReachTheWholePage) {
    // One client is wider than high and the other higher than wide, so that both bars are tried
    // with a large and a small client side.
    struct Case {
        int width, height;
    } const cases[] = {{1900, 1140}, {1000, 1400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        host.set_initial_client_size(c.width, c.height);
        // True if a black pixel lies in the given columns and rows, the upper limits excluded. The
        // ranges are cut to the client because callers pass rows that may lie partly outside it.
        auto ink_in = [](int x0, int x1, int y0, int y1) {
            const platform::Window* window = platform::find_window(main_window);
            for (int y = std::max(y0, 0); y < std::min(y1, window->client.height); ++y)
                for (int x = std::max(x0, 0); x < std::min(x1, window->client.width); ++x)
                    if (window->client.at(x, y) == 0x000000) return true;
            return false;
        };
        command(first_size_command + resolution_count - 1);  // Size 300dpi
        then([] { platform::scroll_thumb(main_window, SB_VERT, vertical_scroll_max, true); });
        settle([&] {
            // Turns origin_y, which is relative to the whole page's height, into a client row,
            // then goes down to the page number's baseline. The ink check looks mostly above that
            // row, where the digits stand.
            const int page_number_row = origin_y - (page_height_px - client_height) + 2788;
            EXPECT_GT(page_number_row, 0);
            EXPECT_LT(page_number_row, client_height);
            EXPECT_TRUE(ink_in(0, client_width, page_number_row - 40, page_number_row + 5));
            EXPECT_EQ(GetScrollPos(main_window, SB_VERT), vertical_thumb_max);
        });
        // A large step up moves the thumb by the step in the thumb's scale.
        command(command_up_page);
        then([] {
            // The drop left the view at vertical_scroll_max * vertical_thumb_scale(). The step is
            // taken off that offset first, and only then is the result divided by the scale to
            // give a thumb position, cut to a whole number.
            const double step = client_height * page_step;
            EXPECT_EQ(GetScrollPos(main_window, SB_VERT),
                      static_cast<int>((vertical_scroll_max * vertical_thumb_scale() - step) /
                                       vertical_thumb_scale()));
            EXPECT_LT(GetScrollPos(main_window, SB_VERT), vertical_thumb_max);
        });
        then([] {
            platform::menu_command(main_window, command_first_page);  // back to the top
            platform::scroll_thumb(main_window, SB_HORZ, horizontal_scroll_max, true);
        });
        settle([&] {
            const int right_edge = origin_x + 1950;
            EXPECT_GT(right_edge, 0);
            EXPECT_LT(right_edge, client_width);
            EXPECT_TRUE(ink_in(right_edge - 30, right_edge, 0, client_height));
        });
        run(fixture_dvi("basic.dvi"));
        // The next size needs a new viewer, since the initial client size only counts when one
        // starts.
        restart();
    }
}

// Of the five inputs only the first has an effect. Had the thumb drop to 300 counted, x_scroll
// would be near -3.0.
TEST_F(Navigation, WithoutADocumentOnlyTheHorizontalBarArrowsMove) {
    then([] {
        platform::scroll_press(main_window, SB_HORZ, SB_LINEDOWN, false);
        platform::scroll_press(main_window, SB_VERT, SB_LINEDOWN, false);
        platform::scroll_thumb(main_window, SB_HORZ, 300, true);
        platform::menu_command(main_window, command_down_page);
        platform::menu_command(main_window, command_right_page);
    });
    then([] {
        EXPECT_NEAR(x_scroll, -0.285712, 1e-9);
        EXPECT_DOUBLE_EQ(y_scroll, 0.0);
        EXPECT_EQ(GetScrollPos(main_window, SB_HORZ), 28);
    });
    run();
}

}  // namespace
