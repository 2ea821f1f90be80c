// The page box in the real window's status bar: it follows the page turned,
// Ctrl+L gives its field the keys, a number and Enter go there as Goto does,
// and a page that is not there leaves the view where it was.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/state.h"
#include "platform/qt/client_view.h"
#include "platform/qt/main_window.h"
#include "platform/qt/page_box.h"
#include "viewer_session.h"

namespace {

using PageBoxWindow = QtViewerTest;

QString shown(platform::MainWindow* window) {
    return window->page_box()->field()->text() + " " + window->page_box()->count()->text();
}

TEST_F(PageBoxWindow, FollowsThePageAndGoesToATypedNumber) {
    then([&] {
        ASSERT_GE(page_count, 3);
        EXPECT_EQ(shown(window()), QString("1 / %1").arg(page_count));
        QTest::keyClick(window()->client(), Qt::Key_PageDown);
    });
    then([&] {
        EXPECT_EQ(shown(window()), QString("2 / %1").arg(page_count));
        QTest::keyClick(window()->client(), Qt::Key_L, Qt::ControlModifier);
    });
    then([&] {
        QLineEdit* field = window()->page_box()->field();
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->selectedText(), "2");
        QTest::keyClicks(field, "3");
        QTest::keyClick(field, Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(current_page, 2);
        EXPECT_EQ(shown(window()), QString("3 / %1").arg(page_count));
        EXPECT_EQ(QApplication::focusWidget(), window()->client());
        QLineEdit* field = window()->page_box()->field();
        field->setText("9999");
        QTest::keyClick(field, Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(current_page, 2);
        EXPECT_EQ(shown(window()), QString("3 / %1").arg(page_count));
        choose("File", "Exit");
    });
    ASSERT_TRUE(run(sample_dvi().string()));
}

}  // namespace
