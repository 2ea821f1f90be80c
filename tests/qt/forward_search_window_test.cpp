// A second start of the viewer (the program itself, as an editor starts it)
// hands its forward search to the window that already shows the document: the
// window turns to the line's page and marks it, and the second start exits 0.
// A second start that only names the document hands it over the same way: the
// window is raised at the page asked for.
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/state.h"
#include "platform/kernel.h"
#include "platform/qt/client_view.h"
#include "platform/qt/main_window.h"
#include "shell/text_view.h"
#include "platform/qt/instance_channel.h"
#include "viewer_session.h"

namespace {

class ForwardSearchWindow : public QtViewerTest {};

TEST_F(ForwardSearchWindow, ASecondStartHandsItsRequestToTheRunningWindow) {
    const std::filesystem::path data(FOLIOVUE_TEST_DATA);
    const std::string dvi = (data / "latex" / "synctex.dvi").string();
    // The channel's private folder inside this test's own.
    const std::filesystem::path runtime = folder_ / "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    write_profile(data / "fixtures" / "pk", data / "fixtures" / "fonts.sub");
    const platform::InstanceChannel channel(*host_, "Foliovue");
    ASSERT_TRUE(channel.listening());

    // The second start is the program itself, as an editor runs it.
    QProcess second;
    then([&] {
        ASSERT_EQ(document_open, 1);
        EXPECT_EQ(current_page, 0);
        second.start(FOLIOVUE_PROGRAM,
                     {"--forward-search", "synctex.tex:19", QString::fromStdString(dvi)});
    });
    QElapsedTimer waited;
    waited.start();
    std::function<void()> wait_for_exit = [&] {
        // Its request is served while this loop runs between the steps.
        if (second.state() != QProcess::NotRunning && waited.elapsed() < 20000) {
            second.waitForFinished(2);
            then(wait_for_exit);
            return;
        }
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(current_page, 1);
        EXPECT_FALSE(platform::find_window(main_window)->highlight.empty());
        choose("File", "Exit");
    };
    then(wait_for_exit);
    run(dvi);
    if (second.state() != QProcess::NotRunning) second.kill();
    second.waitForFinished();
    ::unsetenv("XDG_RUNTIME_DIR");
}

class SecondStart : public QtViewerTest {
protected:
    void SetUp() override {
        QtViewerTest::SetUp();
        const std::filesystem::path runtime = folder_ / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const std::filesystem::path data(FOLIOVUE_TEST_DATA);
        write_profile(data / "fixtures" / "pk", data / "fixtures" / "fonts.sub");
        dvi_ = (data / "latex" / "synctex.dvi").string();
    }
    void TearDown() override {
        ::unsetenv("XDG_RUNTIME_DIR");
        QtViewerTest::TearDown();
    }

    // Runs the program with `arguments` while the window shows the document,
    // and calls `check` once it has ended.
    void second_start(const QStringList& arguments, const std::function<void(const QProcess&)>& check) {
        QProcess second;
        QElapsedTimer waited;
        then([&] {
            ASSERT_EQ(document_open, 1);
            waited.start();
            second.start(FOLIOVUE_PROGRAM, arguments);
        });
        std::function<void()> wait_for_exit = [&] {
            if (second.state() != QProcess::NotRunning && waited.elapsed() < 20000) {
                second.waitForFinished(2);
                then(wait_for_exit);
                return;
            }
            check(second);
            choose("File", "Exit");
        };
        then(wait_for_exit);
        run(dvi_);
        if (second.state() != QProcess::NotRunning) second.kill();
        second.waitForFinished();
    }

    std::string dvi_;
};

TEST_F(SecondStart, OfTheShownDocumentRaisesItsWindowAtThePageAsked) {
    const platform::InstanceChannel channel(*host_, "Foliovue");
    ASSERT_TRUE(channel.listening());
    // From another folder, by a relative name: the same file all the same.
    const QString relative = QString::fromStdString(
        std::filesystem::relative(dvi_, std::filesystem::current_path()).string());
    second_start({"--page", "2", relative}, [&](const QProcess& second) {
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(current_page, 1);
        EXPECT_EQ(host_->raises(), 1);
    });
}

TEST_F(SecondStart, RefusesAPageThatIsNoNumber) {
    const platform::InstanceChannel channel(*host_, "Foliovue");
    for (const char* page : {"x", "0", "12345", "+2x"}) {
        SCOPED_TRACE(page);
        QProcess bad;
        bad.start(FOLIOVUE_PROGRAM, {"--page", page, QString::fromStdString(dvi_)});
        ASSERT_TRUE(bad.waitForFinished(20000));
        EXPECT_EQ(bad.exitCode(), 2);
        EXPECT_TRUE(bad.readAllStandardError().contains("no page number"));
    }
}

// The editor that a Ctrl+click starts gets standard input, output and error
// and no other descriptor of the viewer's (its channel, its files, Qt's own,
// those it was started with): the stand-in editor lists what `ls` holds, its
// own listing of the folder being the fourth.
TEST_F(SecondStart, TheEditorInheritsNoOtherDescriptor) {
    const platform::InstanceChannel channel(*host_, "Foliovue");
    ASSERT_TRUE(channel.listening());
    const std::filesystem::path listing = folder_ / "editor-fds.txt";
    const std::filesystem::path script = folder_ / "editor.sh";
    std::ofstream(script) << "#!/bin/sh\nls /proc/self/fd > '" << listing.string()
                          << ".part'\nmv '" << listing.string() << ".part' '" << listing.string()
                          << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::ofstream(platform::profile_path(), std::ios::app) << "editor=" << script.string() << " %l\n";
    then([&] {
        ASSERT_EQ(document_open, 1);
        const page_text& text = shown_page_text();
        ASSERT_FALSE(text.glyphs.empty());
        const page_glyph& g = text.glyphs.front();
        QTest::mouseClick(window()->client(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(g.left + g.pixel_width / 2, g.baseline - g.ascent / 3));
    });
    int tries = 0;
    std::function<void()> wait_for_listing = [&] {
        if (!std::filesystem::exists(listing) && ++tries < 1000) {
            QTest::qWait(5);
            then(wait_for_listing);
            return;
        }
        std::ifstream in(listing);
        const std::vector<std::string> descriptors{std::istream_iterator<std::string>(in), {}};
        EXPECT_EQ(descriptors, (std::vector<std::string>{"0", "1", "2", "3"}));
        choose("File", "Exit");
    };
    then(wait_for_listing);
    run(dvi_);
}

}  // namespace
