// A second start of the viewer (the program itself, as an editor starts it)
// hands its forward search to the window that already shows the document: the
// window turns to the line's page and marks it, and the second start exits 0.
// A second start that only names the document hands it over the same way: the
// window is raised at the page asked for.
#include <QElapsedTimer>
#include <QProcess>
#include <cstdlib>
#include <functional>

#include "core/state.h"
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

}  // namespace
