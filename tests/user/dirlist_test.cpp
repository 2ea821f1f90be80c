// Directory lists over a real temporary directory.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "user_fixture.h"

namespace user_test {
namespace {

namespace fs = std::filesystem;

// Checks directory listing and selection in a dialog against a real tree of small files, built
// anew for each test. The calls under test need a live dialog, so each test hands its body to
// with_dialog, which runs it while the dialog is being initialised. Listing also moves the current
// directory of the whole process, so SetUp saves that directory and TearDown restores it. Control
// 404 is the list box and 403 the text that shows the directory.
class DirListTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        start = fs::current_path();
        root = fs::temp_directory_path() / ("foliovue-dirlist-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Sub");
        fs::create_directories(root / "alpha");
        // The names cover upper and lower case, no extension, a longer extension (d.dvix) and a
        // file whose name starts like the directory Sub.
        for (const char* name : {"b.dvi", "A.DVI", "c.tex", "noext", "d.dvix", "Sub2.dvi"})
            std::ofstream(root / name) << "x";
        std::ofstream(root / "Sub" / "inner.dvi") << "x";

        platform::DialogResource layout;
        layout.controls = {{403, platform::ControlKind::Static, ""},
                           {404, platform::ControlKind::ListBox, ""}};
        platform::register_dialog("Dirs", layout);
        make_window();
    }
    void TearDown() override {
        // Leaves the tree before deleting it, since a test may have ended with root or Sub as the
        // current directory.
        fs::current_path(start);
        fs::remove_all(root);
        UserTest::TearDown();
    }

    // Runs `body` inside the dialog's WM_INITDIALOG, with its controls made.
    void with_dialog(std::function<void(HWND)> body) {
        // The dialog procedure captures nothing, so it finds the body through the static
        // current_dirlist. DialogBox returns after EndDialog, so bodies may capture the test's
        // locals by reference. A failed ASSERT leaves just the body, and EndDialog still runs.
        body_ = std::move(body);
        current_dirlist = this;
        DialogBox(1, "Dirs", window, [](HWND dialog, UINT message, WPARAM, LPARAM) -> BOOL {
            if (message == WM_INITDIALOG) {
                current_dirlist->body_(dialog);
                EndDialog(dialog, 0);
            }
            return FALSE;
        });
    }
    // Returns a copy, so a caller can keep it and compare it with the list after a later call.
    static std::vector<std::string> items(HWND dialog) {
        return platform::find_dialog_state(dialog)->control(404)->items;
    }

    fs::path start, root;
    std::function<void(HWND)> body_;
    static inline DirListTest* current_dirlist = nullptr;
};

TEST_F(DirListTest, ListsDirectoriesThenMatchingFilesAndMovesThere) {
    with_dialog([&](HWND dialog) {
        char path[256];
        std::snprintf(path, sizeof path, "%s/*.dvi", root.c_str());
        ASSERT_NE(DlgDirList(dialog, path, 404, 403, 0x4010), 0);
        // The directory part has been used up and the bare pattern is left in the caller's buffer.
        EXPECT_STREQ(path, "*.dvi");
        // Compared in canonical form because the temporary directory may be reached through a
        // symbolic link.
        EXPECT_EQ(fs::current_path(), fs::canonical(root));
        // Case is ignored in both matching and sorting: A.DVI matches *.dvi, and alpha comes
        // before Sub. d.dvix is left out, so the pattern has to cover the whole name.
        EXPECT_EQ(items(dialog), (std::vector<std::string>{"[..]", "[alpha]", "[Sub]", "A.DVI",
                                                           "b.dvi", "Sub2.dvi"}));
        EXPECT_EQ(platform::find_dialog_state(dialog)->control(403)->text,
                  fs::canonical(root).string());

        struct Pattern {
            const char* pattern;
            std::vector<std::string> files;
        };
        const Pattern patterns[] = {
            {"*.*", {"A.DVI", "b.dvi", "c.tex", "d.dvix", "noext", "Sub2.dvi"}},
            {"?.dvi", {"A.DVI", "b.dvi"}},
            {"*.dvi*", {"A.DVI", "b.dvi", "d.dvix", "Sub2.dvi"}},
            {"noext", {"noext"}},
            {"", {"A.DVI", "b.dvi", "c.tex", "d.dvix", "noext", "Sub2.dvi"}},
        };
        // These patterns name no directory and so rely on the first call having moved to root. The
        // directories are listed whatever the pattern: ?.dvi drops Sub2.dvi but keeps [Sub].
        for (const Pattern& p : patterns) {
            std::snprintf(path, sizeof path, "%s", p.pattern);
            ASSERT_NE(DlgDirList(dialog, path, 404, 0, 0x4010), 0);
            std::vector<std::string> expected = {"[..]", "[alpha]", "[Sub]"};
            expected.insert(expected.end(), p.files.begin(), p.files.end());
            EXPECT_EQ(items(dialog), expected) << p.pattern;
        }

        // A relative directory is taken from the current one.
        std::snprintf(path, sizeof path, "Sub/*.dvi");
        // Comes last because it moves into Sub, where the patterns above would find other files.
        ASSERT_NE(DlgDirList(dialog, path, 404, 403, 0x4010), 0);
        EXPECT_EQ(items(dialog), (std::vector<std::string>{"[..]", "inner.dvi"}));
        EXPECT_EQ(fs::current_path(), fs::canonical(root / "Sub"));
    });
}

TEST_F(DirListTest, AMissingDirectoryLeavesListAndDirectoryAlone) {
    with_dialog([&](HWND dialog) {
        char path[256];
        std::snprintf(path, sizeof path, "%s/*.dvi", root.c_str());
        // Fills the list and moves to root first, so that the failing call has something it could
        // disturb.
        ASSERT_NE(DlgDirList(dialog, path, 404, 403, 0x4010), 0);
        const auto before = items(dialog);
        std::snprintf(path, sizeof path, "nowhere/*.dvi");
        EXPECT_EQ(DlgDirList(dialog, path, 404, 403, 0x4010), 0);
        EXPECT_EQ(items(dialog), before);
        EXPECT_EQ(fs::current_path(), fs::canonical(root));
    });
}

TEST_F(DirListTest, SelectionGivesAPrefixForDirectoriesAndTheNameForFiles) {
    with_dialog([&](HWND dialog) {
        platform::Dialog* d = platform::find_dialog_state(dialog);
        platform::Control* list = d->control(404);
        const std::string long_name(300, 'x');
        // Sets the items directly, which allows a name of 300 characters without a file to match.
        list->items = {"[..]", "[Sub]", "A.DVI", "[" + long_name + "]"};
        struct Case {
            int index;
            std::string text;
            BOOL directory;
        };
        const Case cases[] = {{0, "../", TRUE},
                              {1, "Sub/", TRUE},
                              {2, "A.DVI", FALSE},
                              {3, std::string(255, 'x'), TRUE},  // bounded: 256 with the zero
                              {-1, "", FALSE}};
        for (const Case& c : cases) {
            list->selection = c.index;
            char out[300];
            // The filler shows how far the call writes. For the long name, 255 characters and the
            // zero take indexes 0 to 255, so index 257 must still hold '#'. With no selection (-1)
            // a zero must still be written, or the text would not compare as empty.
            std::memset(out, '#', sizeof out);
            EXPECT_EQ(DlgDirSelect(dialog, out, 404), c.directory) << c.index;
            EXPECT_EQ(std::string(out), c.text) << c.index;
            EXPECT_EQ(out[257], '#');  // nothing written past the bound
        }
    });
}

}  // namespace
}  // namespace user_test
