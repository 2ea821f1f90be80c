// Search between source and page in the running viewer: a forward search
// requested on the command line shows and marks its line, a Ctrl+click runs
// the editor of the profile at the line under the pointer, and a document
// without a SyncTeX file says so once.
#include "shell/source_search.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "core/commands.h"
#include "platform/host.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "shell_run.h"

namespace {

const std::string synctex_dvi = std::string(FOLIOVUE_TEST_DATA) + "/latex/synctex.dvi";

// A forward search as another start hands it over: WM_COPYDATA with its block.
LRESULT send_forward_search(const std::string& dvi, const std::string& file, int line) {
    const std::string message = forward_search_message(dvi, file, line, 0);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, message.size() + 1);
    std::memcpy(GlobalLock(block), message.data(), message.size());
    GlobalUnlock(block);
    const LRESULT taken = SendMessage(main_window, WM_COPYDATA, 0, static_cast<LPARAM>(block));
    GlobalFree(block);
    return taken;
}

TEST(SourcePositions, EditorArgumentsAndPositionsAreTakenApart) {
    using words = std::vector<std::string>;
    EXPECT_EQ(editor_arguments("emacsclient +%l %f", "/a b/it's \"x\".tex", 12),
              (words{"emacsclient", "+12", "/a b/it's \"x\".tex"}));
    EXPECT_EQ(editor_arguments("  code   -g %f:%l ", "$(rm -rf x);.tex", 3),
              (words{"code", "-g", "$(rm -rf x);.tex:3"}));
    EXPECT_EQ(editor_arguments("vi 100%% %x %", "f", 1), (words{"vi", "100%", "%x", "%"}));
    EXPECT_TRUE(editor_arguments("", "f", 1).empty());
    EXPECT_EQ(editor_arguments("ed %l:%c", "f", 4, 9), (words{"ed", "4:9"}));

    // The set-ups the README gives, with the words each editor is handed.
    struct Setup {
        const char* editor;
        const char* command;
        words handed;
    };
    const Setup setups[] = {
        {"Emacs", "emacsclient --no-wait +%l:%c %f",
         {"emacsclient", "--no-wait", "+7:1", "/d/a b.tex"}},
        {"VS Code", "code --goto %f:%l:%c", {"code", "--goto", "/d/a b.tex:7:1"}},
        {"Neovim", "nvr --remote-silent +%l %f", {"nvr", "--remote-silent", "+7", "/d/a b.tex"}},
        {"Vim", "vim --servername VIM --remote-silent +%l %f",
         {"vim", "--servername", "VIM", "--remote-silent", "+7", "/d/a b.tex"}},
        {"TeXstudio", "texstudio --line %l:%c %f", {"texstudio", "--line", "7:1", "/d/a b.tex"}},
        {"Kile", "kile --line %l %f", {"kile", "--line", "7", "/d/a b.tex"}},
    };
    for (const Setup& s : setups)
        EXPECT_EQ(editor_arguments(s.command, "/d/a b.tex", 7), s.handed) << s.editor;

    // Names as the SyncTeX file gives them, made absolute beside the DVI file.
    const std::pair<const char*, const char*> sources[] = {
        {"./paper.tex", "/d/paper.tex"},
        {"-draft.tex", "/d/-draft.tex"},
        {"../up/a b.tex", "/up/a b.tex"},
        {"/elsewhere/c.tex", "/elsewhere/c.tex"},
    };
    for (const auto& [source, absolute] : sources)
        EXPECT_EQ(editor_file(source, "/d/paper.dvi"), absolute) << source;

    struct Case {
        const char* text;
        bool ok;
        const char* file;
        int line, column;
    };
    const Case cases[] = {
        {"chapter.tex:12", true, "chapter.tex", 12, 0},
        {"chapter.tex:12:7", true, "chapter.tex", 12, 7},
        {"c:/odd:name.tex:3", true, "c:/odd:name.tex", 3, 0},
        {"chapter.tex", false, "", 0, 0},
        {"chapter.tex:", false, "", 0, 0},
        {"chapter.tex:x", false, "", 0, 0},
        {":12", false, "", 0, 0},
        {"chapter.tex:0", false, "", 0, 0},
        {"chapter.tex:99999999999999999999", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        std::string file;
        int line = 0, column = 0;
        EXPECT_EQ(parse_source_position(c.text, &file, &line, &column), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(file, c.file) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        EXPECT_EQ(column, c.column) << c.text;
    }
}

class SourceSearch : public ShellRun {
protected:
    const platform::Window& window() const { return *platform::find_window(main_window); }
    bool inked(const RECT& r) const {
        const platform::Surface& client = window().client;
        for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, client.height); ++y)
            for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, client.width); ++x)
                if (client.at(x, y) != 0xFFFFFFu) return true;
        return false;
    }
};

TEST_F(SourceSearch, ForwardSearchShowsTheLinesPageAndMarksItsBoxes) {
    set_fixture_paths();
    request_forward_search(synctex_dvi, "synctex.tex", 19, 0);  // on the second page
    then([&] {
        EXPECT_EQ(current_page, 1);
        ASSERT_EQ(window().highlight.size(), 1u);
        const RECT mark = window().highlight.front();
        // A third of the way down, where the eye looks first.
        EXPECT_NEAR(mark.top, client_height / 3, 2);
        EXPECT_GE(mark.top, 0);
        EXPECT_LT(mark.bottom, client_height);
        EXPECT_TRUE(inked(mark));
        // The mark is beside the pixels, not in them: they are the page alone.
        const std::vector<std::uint32_t> pixels = window().client.rgb();
        platform::clear_highlight(main_window);
        EXPECT_EQ(window().client.rgb(), pixels);
        // Line 16 lies below 1.5 inches of space on the first page: scrolled into view.
        EXPECT_TRUE(forward_search(main_window, "synctex.tex", 16, 0));
    });
    then([&] {
        EXPECT_EQ(current_page, 0);
        ASSERT_EQ(window().highlight.size(), 1u);
        EXPECT_TRUE(inked(window().highlight.front()));
        EXPECT_FALSE(forward_search(main_window, "other.tex", 16, 0));
        EXPECT_TRUE(host.boxes().empty());
        command(command_exit);
    });
    run(synctex_dvi);
}

TEST_F(SourceSearch, CtrlClickRunsTheEditorAtTheLineWithoutAShell) {
    set_fixture_paths();
    // A folder whose name a shell would stumble over (the command's words are
    // split at blanks, so the program's own path holds none).
    const std::filesystem::path folder = temp_dir / "it's\"here\";$(false)";
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "editor.sh";
    const std::filesystem::path output = temp_dir / "editor-arguments.txt";
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '"
                          << output.string() << ".part'\nmv '" << output.string() << ".part' '"
                          << output.string() << "'\n";
    ::chmod(script.c_str(), 0755);
    set_profile("editor", script.string() + " +%l %f %c");
    request_forward_search(synctex_dvi, "synctex.tex", 13, 0);
    then([&] {
        ASSERT_EQ(window().highlight.size(), 1u);
        const RECT mark = window().highlight.front();
        platform::mouse_input(main_window, WM_LBUTTONDOWN, mark.left + 20,
                              (mark.top + mark.bottom) / 2, true);
    });
    then([&] {
        for (int tries = 0; tries < 200 && !std::filesystem::exists(output); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(output);
        std::string line_argument, file_argument;
        std::getline(in, line_argument);
        std::string column_argument;
        std::getline(in, file_argument);
        std::getline(in, column_argument);
        EXPECT_EQ(line_argument, "+13");
        EXPECT_TRUE(std::filesystem::path(file_argument).is_absolute()) << file_argument;
        EXPECT_EQ(std::filesystem::path(file_argument).filename(), "synctex.tex");
        EXPECT_EQ(column_argument, "1");  // TeX records no column
        EXPECT_EQ(host.beeps(), 0);
        for (const auto& box : host.boxes()) ADD_FAILURE() << box.text;
        EXPECT_EQ(current_page, 0);  // a Ctrl+click follows no link and turns no page
        command(command_exit);
    });
    run(synctex_dvi);
}

// latex -src-specials instead of -synctex=1: the marks are coarser (a band at
// the height of each special) but lead both ways.
TEST_F(SourceSearch, SourceSpecialsServeWhenThereIsNoSynctexFile) {
    set_fixture_paths();
    const std::filesystem::path output = temp_dir / "editor-arguments.txt";
    const std::filesystem::path script = temp_dir / "editor.sh";
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << output.string() << ".part'\nmv '"
                          << output.string() << ".part' '" << output.string() << "'\n";
    ::chmod(script.c_str(), 0755);
    set_profile("editor", script.string() + " %l");
    then([&] {
        ASSERT_EQ(document_open, 1);
        // The editor names the file with its folder; the special has its name alone.
        EXPECT_TRUE(forward_search(main_window, "/any/where/synctex.tex", 20, 0));
    });
    then([&] {
        EXPECT_EQ(current_page, 1);
        ASSERT_EQ(window().highlight.size(), 1u);
        const RECT band = window().highlight.front();
        EXPECT_TRUE(inked(band));
        platform::mouse_input(main_window, WM_LBUTTONDOWN, band.left + 30, band.bottom - 3, true);
    });
    then([&] {
        for (int tries = 0; tries < 200 && !std::filesystem::exists(output); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string line;
        std::getline(std::ifstream(output), line);
        EXPECT_EQ(line, "19");  // the paragraph that starts at line 19
        EXPECT_TRUE(host.boxes().empty());
        command(command_exit);
    });
    run(std::string(FOLIOVUE_TEST_DATA) + "/latex/srcmarks.dvi");
}

TEST_F(SourceSearch, WithoutASynctexFileItSaysWhyOnce) {
    set_fixture_paths();
    then([&] {
        ASSERT_EQ(document_open, 1);
        platform::mouse_input(main_window, WM_LBUTTONDOWN, 200, 200, true);
    });
    then([&] {
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_NE(host.boxes()[0].text.find("SyncTeX"), std::string::npos);
        EXPECT_FALSE(forward_search(main_window, "basic.tex", 3, 0));
        platform::mouse_input(main_window, WM_LBUTTONDOWN, 200, 200, true);
    });
    then([&] {
        EXPECT_EQ(host.boxes().size(), 1u);
        command(command_exit);
    });
    run(fixture_dvi("basic.dvi"));
}


// An editor may send a request at every cursor move all day: the memory the
// program holds stays where the first requests left it, with a SyncTeX file
// and with source specials alone (no SyncTeX file to look for).
class ForwardSearchMemory : public SourceSearch,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(ForwardSearchMemory, TenThousandForwardSearchesKeepNoMemory) {
    set_fixture_paths();
    const std::string dvi = std::string(FOLIOVUE_TEST_DATA) + "/latex/" + GetParam();
    constexpr int batches = 100, requests_per_batch = 100;
    // Far below one request's worth of the 32 KB it used to keep.
    constexpr std::size_t tolerance_bytes = 1 << 20;
    std::size_t held_after_first_batch = 0;
    for (int batch = 0; batch < batches; ++batch) {
        // Each batch in an action of its own, so that its paint happens between.
        then([&, batch] {
            ASSERT_EQ(document_open, 1);
            for (int i = 0; i < requests_per_batch; ++i)
                ASSERT_EQ(send_forward_search(dvi, "synctex.tex", i % 2 ? 19 : 13), 1);
            if (batch == 0) held_after_first_batch = mallinfo2().uordblks;
        });
    }
    then([&] {
        const std::size_t held = mallinfo2().uordblks;
        EXPECT_LT(held, held_after_first_batch + tolerance_bytes)
            << "grew by " << (held - held_after_first_batch) / ((batches - 1) * requests_per_batch)
            << " bytes a request";
        EXPECT_EQ(current_page, 1);
        EXPECT_TRUE(host.boxes().empty());
        command(command_exit);
    });
    run(dvi);
}

INSTANTIATE_TEST_SUITE_P(SynctexAndSourceSpecials, ForwardSearchMemory,
                         ::testing::Values("synctex.dvi", "srcmarks.dvi"));

// The SyncTeX file is read again once latex has written it anew (or taken it
// away), and not before.
TEST_F(SourceSearch, ARewrittenSynctexFileIsReadAgain) {
    set_fixture_paths();
    const std::filesystem::path latex(std::string(FOLIOVUE_TEST_DATA) + "/latex");
    const std::filesystem::path dvi = temp_dir / "synctex.dvi";
    const std::filesystem::path synctex = temp_dir / "synctex.synctex.gz";
    std::filesystem::copy_file(latex / "synctex.dvi", dvi);
    std::filesystem::copy_file(latex / "synctex.synctex.gz", synctex);
    then([&] {
        EXPECT_TRUE(forward_search(main_window, "synctex.tex", 19, 0));
        std::filesystem::remove(synctex);
        EXPECT_FALSE(forward_search(main_window, "synctex.tex", 19, 0));
        ASSERT_EQ(host.boxes().size(), 1u);
        EXPECT_NE(host.boxes()[0].text.find("SyncTeX"), std::string::npos);
        std::filesystem::copy_file(latex / "synctex.synctex.gz", synctex);
        EXPECT_TRUE(forward_search(main_window, "synctex.tex", 13, 0));
        command(command_exit);
    });
    run(dvi.string());
}

}  // namespace
