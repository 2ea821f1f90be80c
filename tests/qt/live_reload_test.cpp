// LaTeX rebuilding the document while the real window shows it: the new text
// comes up at the page the user was reading, without anything done by hand.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <fstream>
#include <memory>

#include "core/state.h"
#include "platform/qt/client_view.h"
#include "platform/qt/main_window.h"
#include "platform/user.h"
#include "viewer_session.h"

// POSIX leaves it to the program to declare this.
extern char** environ;

namespace {

constexpr int latex_wait_ms = 20000;
constexpr int poll_ms = 10;

void write_story(const std::filesystem::path& tex, int pages, const char* words) {
    std::ofstream out(tex);
    out << "\\documentclass{article}\n\\pagestyle{plain}\n\\begin{document}\n";
    // Every page ends in \newpage, so the document comes out with as many pages as asked for; the
    // test tells the two versions apart by that number.
    for (int page = 1; page <= pages; ++page)
        out << "\\textbf{" << words << ", page " << page << ".} " << words
            << " fill this page of the story.\n\\newpage\n";
    out << "\\end{document}\n";
}

// latex in the document's folder, with scratch TeX folders of the test's own.
pid_t start_latex(const std::filesystem::path& folder) {
    const std::string var = "TEXMFVAR=" + (folder / "texmf-var").string();
    const std::string fonts = "VARTEXFONTS=" + (folder / "texmf-fonts").string();
    // These two stand ahead of the copied environment, so a lookup that takes the first match
    // finds them even if the user has set the same names.
    std::vector<std::string> environment = {var, fonts};
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    // Pointers into the strings are taken only when the list is complete, since a growing vector
    // moves its strings.
    std::vector<char*> env;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    const std::string output = "-output-directory=" + folder.string();
    const std::string input = (folder / "story.tex").string();
    const char* argv[] = {"latex", "-interaction=batchmode", output.c_str(), input.c_str(),
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // The call reports failure by its return value, so pid is set to -1 here. On success the child
    // is still running, and the caller has to reap it.
    if (posix_spawnp(&pid, "latex", &actions, nullptr, const_cast<char**>(argv), env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool run_latex(const std::filesystem::path& folder) {
    const pid_t pid = start_latex(folder);
    int status = 0;
    // The pid is tested first because waitpid with -1 would wait for any child.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::vector<std::uint32_t> shown() {
    return platform::find_window(main_window)->client.rgb();
}

class LiveReload : public QtViewerTest {};

TEST_F(LiveReload, LatexRebuildingTheDocumentShowsTheNewTextAtTheSamePage) {
    const std::filesystem::path tex = folder_ / "story.tex";
    write_story(tex, 2, "First words");
    if (!run_latex(folder_)) GTEST_SKIP() << "latex (texlive-latex-base) is not installed";
    const std::filesystem::path dvi = folder_ / "story.dvi";

    auto before = std::make_shared<std::vector<std::uint32_t>>();
    auto latex = std::make_shared<pid_t>(-1);
    auto waited = std::make_shared<int>(0);
    then([&] {
        ASSERT_EQ(page_count, 2);
        QTest::keyClick(window()->client(), Qt::Key_PageDown);
    });
    then([&, before, latex] {
        ASSERT_EQ(current_page, 1);
        *before = shown();
        // The source is rewritten after the pixels have been kept, so they surely show the old
        // text.
        write_story(tex, 4, "Rewritten text");
        // The window keeps running while latex writes the file.
        *latex = start_latex(folder_);
        ASSERT_GT(*latex, 0);
    });
    // A std::function, because the step queues itself again by name; it is captured by reference
    // and lives until run() returns.
    std::function<void()> wait_for_the_new_version = [&, before, latex, waited] {
        int status = 0;
        // WNOHANG gives 0 while latex is still running. Once it has been reaped, 0 in *latex marks
        // that, and it isn't waited for again.
        if (*latex > 0 && waitpid(*latex, &status, WNOHANG) == *latex) *latex = 0;
        // Goes on until latex has ended and the viewer has four pages, at most 20000 / 10 = 2000
        // rounds; after that the checks below fail instead of hanging.
        if ((*latex != 0 || page_count != 4) && *waited < latex_wait_ms) {
            usleep(poll_ms * 1000);
            *waited += poll_ms;
            // Queued anew rather than looped here, so that the window's loop gets its turn and can
            // load the new file.
            then(wait_for_the_new_version);
            return;
        }
        EXPECT_EQ(page_count, 4);
        EXPECT_EQ(current_page, 1);
        EXPECT_EQ(window()->windowTitle().toStdString(), "TeX Previewer - story.dvi");
        // The page number is unchanged, so differing pixels mean the new text was drawn.
        EXPECT_NE(shown(), *before);
        EXPECT_TRUE(platform::top_box() == nullptr);
        window()->close();
    };
    then(wait_for_the_new_version);
    run(dvi.string());
}

}  // namespace
