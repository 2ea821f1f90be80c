// The Open dialog worked as a user would: typed names and patterns, the
// directory list, Cancel, and input too long for its buffers.
#include <algorithm>
#include <filesystem>
#include <string>

#include "core/commands.h"
#include "platform/host.h"
#include "shell_run.h"

namespace {

using Kind = platform::DialogStep::Kind;

// Drives the Open dialog with scripts of steps that are queued before the command that opens it,
// then played when the run starts. A step sets the entry's text, sends a button's command or
// selects a list entry, and checks placed between commands see the state each dialog left behind.
// The directory, pattern and default extension are shared with the viewer and outlive a dialog, as
// does the process's current directory, so one dialog's input affects the next.
platform::DialogStep type(const std::string& text) {
    return {Kind::SetText, control_entry, text, 0, 0, false};
}
// In these scripts 1 accepts the entry and 2 cancels the dialog.
platform::DialogStep press(std::int16_t id) {
    return {Kind::Command, id, "", 0, 0, false};
}
// A single selection; the last field is true only for a double click. Directories appear in the
// list in square brackets, so they are picked as "[dvi]".
platform::DialogStep pick(const std::string& entry) {
    return {Kind::ListSelectName, control_file_list, entry, 0, 0, false};
}

std::string fixtures_dir() {
    return FOLIOVUE_TEST_DATA "/fixtures";
}

class OpenDialog : public ShellRun {
protected:
    void SetUp() override {
        ShellRun::SetUp();
        set_fixture_paths();
    }
    // The script is queued before the command so that it is waiting when the dialog comes up.
    // Several calls queue several dialogs, answered in the order of the calls.
    void open_with(std::vector<platform::DialogStep> steps) {
        host.queue_dialog({"Open", std::move(steps)});
        command(command_open);
    }
};

TEST_F(OpenDialog, APatternWithADirectoryListsItThenANameGetsTheDefaultExtension) {
    // The first press meets a pattern, so the dialog stays up and lists that directory; only the
    // second, with a plain name, closes it. That is why a single dialog is counted at the end.
    open_with({type(fixtures_dir() + "/dvi/*.dvi"), press(1), type("basic"), press(1)});
    then([] {
        EXPECT_EQ(document_open, 1);
        // The path is the bare name, so it is valid only while the current directory is the one
        // listed, which the next check confirms.
        EXPECT_STREQ(dvi_path, "basic.dvi");
        EXPECT_EQ(std::filesystem::current_path(), fixtures_dir() + "/dvi");
        EXPECT_EQ(std::string(open_directory), fixtures_dir() + "/dvi/");
        EXPECT_STREQ(file_pattern, "*.dvi");
    });
    run();
    EXPECT_EQ(host.dialogs_opened().size(), 1u);
    EXPECT_TRUE(host.boxes().empty());
}

TEST_F(OpenDialog, APatternSetsTheDefaultExtension) {
    // rulesonly.tex exists next to the DVI files: "*.tex" makes ".tex" the extension.
    open_with({type(fixtures_dir() + "/dvi/*.tex"), press(1), type("rulesonly"), press(1)});
    then([] {
        EXPECT_STREQ(default_extension, ".tex");
        EXPECT_STREQ(dvi_path, "rulesonly.tex");
        EXPECT_EQ(document_open, 0);  // not a DVI file: refused by the loader
    });
    run();
}

TEST_F(OpenDialog, ADirectoryPickedInTheListIsListedAtOnce) {
    bool listed = false;
    // No press follows the pick of "[dvi]": the selection alone must change the list, or
    // "basic.dvi" could not be picked from it.
    open_with(
        {type(fixtures_dir() + "/*.*"), press(1), pick("[dvi]"), pick("basic.dvi"), press(1)});
    then([&] {
        listed = true;
        EXPECT_EQ(document_open, 1);
        EXPECT_STREQ(dvi_path, "basic.dvi");
        EXPECT_EQ(std::filesystem::current_path(), fixtures_dir() + "/dvi");
    });
    run();
    // Shows that the step with the checks ran, since a run that ended before it would otherwise
    // pass.
    EXPECT_TRUE(listed);
}

TEST_F(OpenDialog, TheListShowsDirectoriesAndTheFilesMatchingThePattern) {
    std::vector<std::string> items;
    std::string directory_shown;
    // The list is copied as the dialog closes, because the checks come after the run has ended.
    host.on_dialog_closed = [&](platform::Dialog& dialog) {
        items = dialog.control(control_file_list)->items;
        directory_shown = dialog.control(control_directory)->text;
    };
    // The upper-case pattern must still find the lower-case "basic.dvi": matching ignores case.
    open_with({type(fixtures_dir() + "/dvi/*.DVI"), press(1), press(2)});
    run();
    auto has = [&](const char* name) {
        return std::find(items.begin(), items.end(), name) != items.end();
    };
    EXPECT_TRUE(has("[..]"));
    EXPECT_TRUE(has("basic.dvi"));
    EXPECT_TRUE(has("pages999.dvi"));
    EXPECT_FALSE(has("basic.tex"));
    EXPECT_EQ(directory_shown, fixtures_dir() + "/dvi");
}

TEST_F(OpenDialog, ComesBackWithTheDirectoryAndPatternLastUsedAndADoubleClickOpens) {
    std::vector<std::string> items;
    std::string directory_shown;
    // Called for both dialogs, so the second overwrites what the first left and the checks below
    // describe the second.
    host.on_dialog_closed = [&](platform::Dialog& dialog) {
        items = dialog.control(control_file_list)->items;
        directory_shown = dialog.control(control_directory)->text;
    };
    open_with({type(fixtures_dir() + "/dvi/b*.dvi"), press(1), press(2)});
    // Moves the current directory away between the dialogs, so the second can list the fixtures
    // only from the directory it remembered. The pattern was kept too, although the first dialog
    // was cancelled.
    then([] { std::filesystem::current_path(FOLIOVUE_TEST_DATA); });
    // The double click both selects and accepts, so no press is needed.
    open_with({{Kind::ListSelectName, control_file_list, "basic.dvi", 0, 0, true}});
    then([&] {
        EXPECT_EQ(directory_shown, fixtures_dir() + "/dvi");
        EXPECT_NE(std::find(items.begin(), items.end(), "bigglyphs.dvi"), items.end());
        EXPECT_EQ(std::find(items.begin(), items.end(), "pages999.dvi"), items.end());
        EXPECT_EQ(document_open, 1);
        EXPECT_STREQ(dvi_path, "basic.dvi");
    });
    run();
    EXPECT_EQ(host.dialogs_opened().size(), 2u);
}

TEST_F(OpenDialog, CancelLeavesNoDocument) {
    open_with({type(fixtures_dir() + "/dvi/*.dvi"), press(1), type("basic"), press(1)});
    // The first dialog has opened a document by now. Cancelling the second does not bring it back:
    // the viewer ends with no document and no name.
    open_with({press(2)});
    then([] {
        EXPECT_EQ(document_open, 0);
        EXPECT_EQ(have_dvi_name, 0);
    });
    run();
}

TEST_F(OpenDialog, AnEmptyNameGetsTheNotice) {
    // The notice does not close the dialog, so the script needs a cancel to end it.
    open_with({type(""), press(1), press(2)});
    run();
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].text, "No filename specified.");
    EXPECT_EQ(host.boxes()[0].style, 0x0020);
}

TEST_F(OpenDialog, InputTooLongForItsBufferIsRefusedWithABeep) {
    // Each entry overruns a different limit. The third becomes exactly file_name_size characters
    // once ".dvi" is added, leaving no room for the null; the fourth already has its extension and
    // is too long as typed.
    const std::string cases[] = {
        "*.abcdefghijkl",                      // pattern of 14 characters
        "*.texinfo",                           // extension of 8 characters
        std::string(file_name_size - 4, 'n'),  // with ".dvi" too long for the system
        std::string(file_name_size, 'n') + ".dvi",
        "/" + std::string(file_name_size, 'd') + "/*.dvi",
    };
    for (const auto& text : cases) {
        // A fresh viewer for each text, so that the count of one beep and the untouched defaults
        // belong to that text alone. The fixture paths set in SetUp have to be set again
        // afterwards.
        restart();
        set_fixture_paths();
        open_with({type(text), press(1), press(2)});
        then([] {
            // Nothing is stored in part: "*.texinfo" fits the pattern buffer, but its refused
            // extension keeps the pattern from changing as well.
            EXPECT_STREQ(file_pattern, "*.dvi");
            EXPECT_STREQ(default_extension, ".dvi");
            EXPECT_STREQ(open_directory, "");
            EXPECT_EQ(have_dvi_name, 0);
        });
        run();
        EXPECT_EQ(host.beeps(), 1) << text;
        EXPECT_TRUE(host.boxes().empty()) << text;
    }
}

TEST_F(OpenDialog, ADirectoryWithTheLongestNameIsListed) {
    // DlgDirSelect gives 251 + 1 characters; the pattern fits after them.
    const std::string name(251, 'd');
    std::filesystem::create_directory(temp_dir / name);
    open_with({type(temp_dir.string() + "/*.dvi"), press(1), pick("[" + name + "]"), press(2)});
    then([this, name] {
        // The pick has already changed the current directory, and the cancel that follows does not
        // undo it.
        EXPECT_EQ(std::filesystem::current_path(), temp_dir / name);
        EXPECT_EQ(have_dvi_name, 0);
    });
    run();
    EXPECT_EQ(host.beeps(), 0);
}

}  // namespace
