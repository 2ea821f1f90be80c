// Hyperlinks in the real window: the hand over a link, a click that turns to
// the target's page, Back by key and by menu, and an external link handed to
// the desktop's URL handler (stubbed here, as the desktop would take it).
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <memory>

#include "core/state.h"
#include "dvi/links.h"
#include "platform/host.h"
#include "platform/qt/client_view.h"
#include "platform/qt/main_window.h"
#include "viewer_session.h"

namespace {

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

// The middle of the first box of the drawn page's link to `target`.
QPoint link_point(const std::string& target) {
    for (const page_link& link : page_links())
        if (link.target == target && !link.boxes.empty()) {
            const page_link::box& box = link.boxes.front();
            return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        }
    ADD_FAILURE() << "no link to " << target;
    return {};
}

class LinkWindow : public QtViewerTest {
protected:
    void run_document(const char* name) {
        const std::filesystem::path data(FOLIOVUE_TEST_DATA);
        write_profile(data / "fixtures" / "pk", data / "fixtures" / "fonts.sub");
        run((data / "latex" / name).string());
    }
};

TEST_F(LinkWindow, AClickGoesToTheTargetAndBackReturns) {
    auto start = std::make_shared<QPoint>();
    then([&, start] {
        ASSERT_EQ(document_open, 1);
        *start = link_point("middle");
        // The pointer moving with no button down, as the window system sends it.
        QMouseEvent move(QEvent::MouseMove, *start, window()->client()->mapToGlobal(*start),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window()->client(), &move);
    });
    then([&, start] {
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        QTest::mouseClick(window()->client(), Qt::LeftButton, {}, *start);
    });
    then([&] {
        EXPECT_EQ(current_page, 1);
        EXPECT_EQ(links_page(), 1);  // the target's page has been drawn
        QTest::keyClick(window()->client(), Qt::Key_Left, Qt::AltModifier);
    });
    then([&] {
        EXPECT_EQ(current_page, 0);
        EXPECT_EQ(y_scroll, 0.0);
        QTest::mouseClick(window()->client(), Qt::LeftButton, {}, link_point("far"));
    });
    then([&] {
        EXPECT_EQ(current_page, 2);
        // The target, an inch down its page, is scrolled up near the top.
        EXPECT_LT(y_scroll, 0.0);
        choose("Page", "Back");
    });
    then([&] {
        EXPECT_EQ(current_page, 0);
        EXPECT_EQ(y_scroll, 0.0);
        // A click beside every link changes nothing.
        QTest::mouseClick(window()->client(), Qt::LeftButton, {}, QPoint(3, 3));
    });
    then([&] {
        EXPECT_EQ(current_page, 0);
        choose("File", "Exit");
    });
    run_document("links-hypertex.dvi");
}

TEST_F(LinkWindow, AnExternalLinkGoesToTheDesktopsHandler) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    then([&] {
        ASSERT_EQ(document_open, 1);
        QTest::mouseClick(window()->client(), Qt::LeftButton, {},
                          link_point("https://example.org/a b"));
    });
    then([&] {
        ASSERT_EQ(catcher.urls.size(), 1);
        EXPECT_EQ(catcher.urls.front().host().toStdString(), "example.org");
        EXPECT_EQ(catcher.urls.front().path().toStdString(), "/a b");
        EXPECT_EQ(current_page, 0);
        choose("File", "Exit");
    });
    run_document("links-dvips.dvi");
    QDesktopServices::unsetUrlHandler("https");
}

// A link that would start another program (a file, a script, a desktop
// entry) is asked about first, and Enter answers No: nothing reaches the
// desktop's handlers.
TEST_F(LinkWindow, EnterAnswersNoToALinkThatWouldStartAProgram) {
    UrlCatcher catcher;
    for (const char* scheme : {"file", "javascript"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    for (const char* target : {"file:///tmp/launch.desktop", "javascript:alert(1)", "launch.desktop"}) {
        then([&, target] {
            ASSERT_EQ(document_open, 1);
            QTest::mouseClick(window()->client(), Qt::LeftButton, {}, link_point(target));
        });
        then([&, target] {
            QMessageBox* box = host_->box_widget();
            ASSERT_NE(box, nullptr) << target;
            EXPECT_EQ(box->text().toStdString(), std::string("Open this link?\n\n") + target);
            EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::No) << target;
            QTest::keyClick(box, Qt::Key_Return);
        });
        then([&, target] {
            EXPECT_EQ(host_->box_widget(), nullptr) << target;
            EXPECT_TRUE(catcher.urls.empty()) << target;
        });
    }
    then([&] { choose("File", "Exit"); });
    run_document("links-other.dvi");
    for (const char* scheme : {"file", "javascript"}) QDesktopServices::unsetUrlHandler(scheme);
}

// The blank between the two words of a link: a column of its box with no ink.
QPoint gap_point(const std::string& target) {
    const platform::Window* window = platform::find_window(main_window);
    for (const page_link& link : page_links()) {
        if (link.target != target || link.boxes.empty()) continue;
        const page_link::box& box = link.boxes.front();
        for (int x = box.left + 1; x < box.right - 1; ++x) {
            bool blank = true;
            for (int y = box.top; y < box.bottom && blank; ++y)
                blank = (window->client.at(x, y) & 0xFFFFFF) == 0xFFFFFF;
            if (blank) return {x, (box.top + box.bottom) / 2};
        }
    }
    ADD_FAILURE() << "no blank inside the link to " << target;
    return {};
}

// A click between the words of a two-word link follows it; Alt+Left and
// Alt+Right, and the mouse's side buttons, go back and forward again.
TEST_F(LinkWindow, TheBlankBetweenWordsIsPartOfTheLinkAndForwardUndoesBack) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    then([&] {
        ASSERT_EQ(document_open, 1);
        QTest::mouseClick(window()->client(), Qt::LeftButton, {},
                          gap_point("https://example.org/two"));
    });
    then([&] {
        ASSERT_EQ(catcher.urls.size(), 1);
        EXPECT_EQ(catcher.urls.front().path().toStdString(), "/two");
        QTest::mouseClick(window()->client(), Qt::LeftButton, {}, link_point("section.2"));
    });
    then([&] {
        EXPECT_EQ(current_page, 2);
        QTest::keyClick(window()->client(), Qt::Key_Left, Qt::AltModifier);
    });
    then([&] {
        EXPECT_EQ(current_page, 0);
        QTest::keyClick(window()->client(), Qt::Key_Right, Qt::AltModifier);
    });
    then([&] {
        EXPECT_EQ(current_page, 2);
        QTest::mouseClick(window()->client(), Qt::BackButton, {}, QPoint(3, 3));
    });
    then([&] {
        EXPECT_EQ(current_page, 0);
        QTest::mouseClick(window()->client(), Qt::ForwardButton, {}, QPoint(3, 3));
    });
    then([&] {
        EXPECT_EQ(current_page, 2);
        // A new jump forgets the places ahead: Forward then stays.
        QTest::keyClick(window()->client(), Qt::Key_Left, Qt::AltModifier);
    });
    then([&] {
        EXPECT_EQ(current_page, 0);
        QTest::mouseClick(window()->client(), Qt::LeftButton, {}, link_point("subsubsection.1.1.1"));
    });
    then([&] {
        EXPECT_EQ(current_page, 1);
        choose("Page", "Forward");
    });
    then([&] {
        EXPECT_EQ(current_page, 1);
        choose("File", "Exit");
    });
    run_document("outline.dvi");
    QDesktopServices::unsetUrlHandler("https");
}

}  // namespace

#include "link_window_test.moc"
