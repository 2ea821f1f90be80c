// What a desktop viewer does besides the classic commands: the added keys,
// reload, the Size steps, drops, recent documents, boxes on standard error,
// long paths and the font path check.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/messages.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/resources.h"
#include "platform/user.h"
#include "shell/resources/foliovue_resources.h"
#include "shell_run.h"

namespace {

namespace fs = std::filesystem;
using Desktop = ShellRun;

// The two names let a row of the key table say which modifier it needs; a bare false in the same
// column means that modifier is not held.
constexpr bool shift = true;
constexpr bool control = true;

// The table is compared in both directions. Each expected row must match exactly one entry, and
// both tables must be the same size; since no two rows share a key and modifiers, an unlisted
// entry would make the sizes differ.
TEST_F(Desktop, ClassicKeysAreKeptAndTheDesktopKeysAdded) {
    struct Key {
        WORD key;
        bool shift, control;
        WORD command;
        // Placed last with a default, so that only the two Alt rows at the end of the table have
        // to give it.
        bool alt = false;
    };
    const Key keys[] = {
        // The classic table, each key with its command as before.
        {VK_NEXT, false, false, 140},
        {VK_PRIOR, false, false, 141},
        {VK_HOME, false, false, 142},
        {VK_END, false, false, 143},
        {VK_LEFT, shift, false, 144},
        {VK_LEFT, false, false, 145},
        {VK_RIGHT, shift, false, 146},
        {VK_RIGHT, false, false, 147},
        {VK_UP, shift, false, 148},
        {VK_UP, false, false, 149},
        {VK_DOWN, shift, false, 150},
        {VK_DOWN, false, false, 151},
        // The desktop's keys.
        {VK_SPACE, false, false, 140},
        {VK_SPACE, shift, false, 141},
        {VK_BACK, false, false, 141},
        {'N', false, false, 140},
        {'P', false, false, 141},
        {'O', false, control, 104},
        {'G', false, control, 113},
        {'L', false, control, 187},  // the page box
        {'Q', false, control, 107},
        {'Q', false, false, 107},
        {VK_F5, false, false, 160},
        {'R', false, control, 160},
        {VK_ADD, false, false, 161},
        {VK_ADD, shift, false, 161},
        {VK_SUBTRACT, false, false, 162},
        {VK_SUBTRACT, shift, false, 162},
        // Find, Copy and Print.
        {'F', false, control, 180},
        {VK_F3, false, false, 181},
        {VK_F3, shift, false, 182},
        {'C', false, control, 184},
        {'P', false, control, 185},
        // Back from a jump, and forward again.
        {VK_LEFT, false, false, 163, true},
        {VK_RIGHT, false, false, 164, true},
    };
    // The lookup by name below finds the table only once the resources are registered; this test
    // does so itself because it never starts the viewer.
    register_foliovue_resources();
    const auto* table = platform::find_accelerators("Foliovue");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->size(), std::size(keys));  // nothing else
    for (const Key& k : keys) {
        SCOPED_TRACE(testing::Message() << k.key << " " << k.shift << " " << k.control);
        int found = 0;
        // The scan does not stop at the first match, so a key entered twice gives a count of 2 and
        // fails, even if both entries carry the same command.
        for (const auto& entry : *table) {
            if (entry.key != k.key || entry.shift != k.shift || entry.control != k.control ||
                entry.alt != k.alt)
                continue;
            ++found;
            EXPECT_EQ(entry.command, k.command);
        }
        EXPECT_EQ(found, 1);
    }
}

// then() and command() only queue steps; they are carried out in order during run(), which is why
// the checks stand above it. Locals captured by reference, such as scrolled, must therefore live
// until run() returns.
TEST_F(Desktop, ReloadKeepsThePageAndTheScrollPositionAtTheSameSize) {
    set_fixture_paths();
    command(command_reload);  // nothing open yet is fine too
    command(command_next);
    command(command_down_line);
    double scrolled = 0.0;
    then([&] {
        EXPECT_EQ(current_page, 1);
        // Scrolling down makes y_scroll negative. Without this check the test could pass at
        // position 0, which a reload that resets the scroll would give as well.
        EXPECT_LT(y_scroll, 0.0);
        scrolled = y_scroll;
    });
    command(command_reload);
    then([&] {
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(current_page, 1);
        EXPECT_DOUBLE_EQ(y_scroll, scrolled);
        EXPECT_EQ(resolution_index, default_resolution_index);
        EXPECT_TRUE(client_has_ink());
    });
    run(fixture_dvi("basic.dvi"));
    EXPECT_TRUE(host.boxes().empty());
}

// The steps build on each other, each starting from the Size the one before left. From index 10,
// larger gives 11 and smaller 10, one notch gives 11, two notches back 9, and two halves together
// 10.
TEST_F(Desktop, SizeStepsAndCtrlWheelChooseTheNeighbouringSize) {
    set_fixture_paths();
    struct Step {
        const char* what;
        std::function<void()> input;
        int16 index;  // the checked Size afterwards
    };
    // The values are captured by copy because the returned function runs later, when the
    // parameters of this call are gone.
    const auto wheel = [](std::int16_t delta, WORD keys) {
        return [delta, keys] { platform::wheel_turn(main_window, delta, keys); };
    };
    const auto menu = [](WORD id) { return [id] { platform::menu_command(main_window, id); }; };
    // Size commands count up from 120 at index 0, so 137 is index 17. Half a notch alone changes
    // nothing but is remembered, so the second half completes a whole one.
    const Step steps[] = {
        {"larger", menu(command_larger_size), 11},
        {"smaller", menu(command_smaller_size), 10},
        {"a notch away with Ctrl", wheel(WHEEL_DELTA, MK_CONTROL), 11},
        {"two notches back with Ctrl", wheel(-2 * WHEEL_DELTA, MK_CONTROL), 9},
        {"half a notch", wheel(WHEEL_DELTA / 2, MK_CONTROL), 9},
        {"the other half", wheel(WHEEL_DELTA / 2, MK_CONTROL), 10},
        {"without Ctrl the wheel scrolls", wheel(WHEEL_DELTA, 0), 10},
        {"300dpi", menu(137), 17},
        {"no larger than the largest", menu(command_larger_size), 17},
        {"40dpi", menu(120), 0},
        {"no smaller than the smallest", menu(command_smaller_size), 0},
    };
    // Starting from the last page, index 2, shows that each change of Size keeps the page; a
    // reload that fell back to the first page would fail at once.
    command(command_last_page);
    for (const Step& step : steps) {
        then(step.input);
        // The check is a step of its own after the input. It holds a reference to an element of
        // steps, which stays valid because the array outlives run().
        then([&step] {
            SCOPED_TRACE(step.what);
            EXPECT_EQ(resolution_index, step.index);
            EXPECT_EQ(document_open, 1);  // reloaded at the new Size
            EXPECT_EQ(current_page, 2);
        });
    }
    run(fixture_dvi("basic.dvi"));
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(Desktop, ADroppedFileOpensAsIfTypedIntoOpen) {
    set_fixture_paths();
    const std::string basic = fixture_dvi("basic.dvi");
    const std::string rules = fixture_dvi("rulesonly.dvi");
    // The .tex file comes first to show that it is passed over, and rulesonly.dvi stands before
    // basic.dvi so that the choice between two .dvi files is visible.
    then([&] { platform::drop_files(main_window, {fixture_dvi("basic.tex"), rules, basic}); });
    then([&] {
        // The first .dvi of the drop.
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(std::string(dvi_path), rules);
        EXPECT_TRUE(host.dialogs_opened().empty());
        platform::drop_files(main_window, {"/nonexistent/gone.dvi"});
    });
    then([&] {
        // A missing file is reported; the open document stays.
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(std::string(dvi_path), rules);
        // Emptying the font path makes the next drop fail with a notice although the file exists,
        // which is a different failure from the missing file before it.
        set_profile("fontpath", "");
        platform::drop_files(main_window, {basic});
    });
    command(first_size_command + 10);  // a Size choice reloads the document still open, not the drop
    then([&] {
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(std::string(dvi_path), rules);
        EXPECT_EQ(name_from_command_line, 0);
    });
    run();
    // Exactly two boxes, one for each failed drop: the Size choice that follows must add none.
    ASSERT_EQ(host.boxes().size(), 2u);
    EXPECT_EQ(host.boxes()[0].text, "Cannot open file /nonexistent/gone.dvi");
    EXPECT_EQ(host.boxes()[1].style, notice_box_style);  // no file paths
}

// Six drops name five documents. The second drop of rulesonly.dvi moves it to the front instead of
// listing it twice, and basic.dvi, then the oldest, falls off the list of four.
TEST_F(Desktop, RecentDocumentsAreKeptNewestFirstAndListedInTheFileMenu) {
    set_fixture_paths();
    const char* names[] = {"basic.dvi",     "rulesonly.dvi", "magnified.dvi",
                           "nesting59.dvi", "mag1200.dvi",   "rulesonly.dvi"};
    for (const char* name : names) {
        then([name] { platform::drop_files(main_window, {fixture_dvi(name)}); });
    }
    run();
    const std::vector<std::string> newest_first = {
        fixture_dvi("rulesonly.dvi"), fixture_dvi("mag1200.dvi"), fixture_dvi("nesting59.dvi"),
        fixture_dvi("magnified.dvi")};
    for (int i = 0; i < recent_count; ++i) {
        // Profile entries are numbered from 1, so i = 0 reads recent1.
        EXPECT_EQ(profile_entry(("recent" + std::to_string(i + 1)).c_str()),
                  newest_first[static_cast<std::size_t>(i)]);
    }

    // After a restart the File menu lists them before Exit, and choosing one opens it.
    restart();
    set_profile("recent2", "/nonexistent/gone.dvi");
    std::vector<platform::MenuItem> file_items;
    // The items are copied before the commands below run, so the later checks see the menu as it
    // stood after the restart.
    then([&] { file_items = platform::find_menu_state(GetMenu(main_window))->popups[0].items; });
    command(command_recent_first + 1);  // missing: reported, the list unchanged
    command(command_recent_first + 2);
    // The list was rulesonly, gone, nesting59, magnified. Opening the third moves it to the front
    // and the missing name slips from second to third place; had the failed choice moved or
    // removed that name, recent3 would hold something else.
    then([this] {
        EXPECT_EQ(std::string(dvi_path), fixture_dvi("nesting59.dvi"));
        EXPECT_EQ(profile_entry("recent1"), fixture_dvi("nesting59.dvi"));
        EXPECT_EQ(profile_entry("recent3"), "/nonexistent/gone.dvi");
    });
    run();
    // Open, Close, Reload, Print, a separator, the four, a separator, Exit, About.
    ASSERT_EQ(file_items.size(), 12u);
    EXPECT_TRUE(file_items[4].separator);
    for (int i = 0; i < recent_count; ++i) {
        const platform::MenuItem& item = file_items[static_cast<std::size_t>(5 + i)];
        EXPECT_EQ(item.id, command_recent_first + i);
        // Searching backward from position 0 can match only at the very start, so this tests for a
        // prefix such as "&1 ", which makes the digit the item's access key.
        EXPECT_EQ(item.text.rfind("&" + std::to_string(i + 1) + " ", 0), 0u) << item.text;
    }
    EXPECT_TRUE(file_items[5].text.ends_with("/rulesonly.dvi"));
    EXPECT_TRUE(file_items[9].separator);
    EXPECT_EQ(file_items[10].id, command_exit);
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "Cannot open file /nonexistent/gone.dvi");
}

// A line consists of the program's name, the box's caption and its text. The comparison is exact,
// so any other output on standard error would fail the test too.
TEST_F(Desktop, ErrorBoxesAndNoticesAreAlsoWrittenOnStandardError) {
    testing::internal::CaptureStderr();
    run("/nonexistent/paper.dvi");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "foliovue: Foliovue Error: Cannot open file /nonexistent/paper.dvi\n");
    restart();
    // Reading the captured text ended the first capture, so the second run needs a new one. No
    // font path is set in this test, which is what brings up the notice.
    testing::internal::CaptureStderr();
    run(fixture_dvi("basic.dvi"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "foliovue: Error: There are no filepaths specified in your WIN.INI file. Please "
              "install them with the 'filepaths' item on the Options menu.\n");
}

TEST_F(Desktop, PathsLongerThanTheOldLimitsOpen) {
    // A document 400 characters deep, by its absolute and by a relative name,
    // and fonts under a font path of 300 characters given without its "/".
    const fs::path outer = temp_dir / std::string(200, 'a');
    const fs::path inner = outer / std::string(200, 'b');
    fs::create_directories(inner);
    fs::copy_file(fixture_dvi("basic.dvi"), inner / "basic.dvi");
    const fs::path fonts = temp_dir / std::string(150, 'f') / std::string(150, 'g');
    // Only the parent is created, because the last part of the path is to be the link itself, and
    // making a link fails where something already exists.
    fs::create_directories(fonts.parent_path());
    fs::create_directory_symlink(fixture_pk(), fonts);
    set_profile("fontpath", fonts.string());
    set_profile("subfile", fixture_subs());
    for (const fs::path& name :
         {inner / "basic.dvi", fs::path(std::string(200, 'b')) / "basic.dvi"}) {
        SCOPED_TRACE(name.string().size());
        restart();
        // The relative name begins with the directory of b's, so it resolves only from outer.
        fs::current_path(outer);
        then([&] {
            EXPECT_EQ(document_open, 1);
            // Both names must end up as the same absolute path, so the relative one, 210
            // characters long, is expanded when it is opened.
            EXPECT_EQ(fs::path(dvi_path), inner / "basic.dvi");
            EXPECT_EQ(std::string(font_path), fonts.string() + "/");
            EXPECT_TRUE(client_has_ink());
        });
        run(name.string());
        EXPECT_TRUE(host.boxes().empty());
    }
}

TEST_F(Desktop, AFontPathThatIsNoDirectoryIsReportedWhenADocumentOpens) {
    set_profile("fontpath", "/nonexistent/fonts");
    set_profile("subfile", fixture_subs());
    then([] { EXPECT_EQ(document_open, 1); });  // opened all the same, without its text
    run(fixture_dvi("basic.dvi"));
    // Only the first box is checked, so the number of boxes that follow is left open.
    ASSERT_FALSE(host.boxes().empty());
    EXPECT_EQ(host.boxes()[0].text,
              "The font path [/nonexistent/fonts/] is not a directory: no font can be found "
              "there.\n\nSet it with the 'filepaths' item on the Options menu.");
    EXPECT_EQ(host.boxes()[0].caption, "Foliovue Error");
}

}  // namespace
