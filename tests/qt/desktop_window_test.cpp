// The desktop's keys, drops and recent documents in the real window, driven
// through Qt widgets as a user would.
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <fstream>
#include <memory>

#include "core/names.h"
#include "core/state.h"
#include "platform/kernel.h"
#include "platform/qt/client_view.h"
#include "platform/qt/dialog_window.h"
#include "platform/qt/main_window.h"
#include "platform/qt/window_menu.h"
#include "platform/user.h"
#include "viewer_session.h"

namespace {

// Menu ids of the recent documents count up from here, so the second entry in the File menu is
// 171.
constexpr WORD first_recent_item = 170;

// Builds one wheel turn with Ctrl held and delivers it before returning. The delta is in Qt's
// eighths of a degree, 120 for one notch: -120 is one notch towards the user and 240 is two
// notches away.
void ctrl_wheel(QWidget* widget, int delta) {
    QWheelEvent turn(QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), QPoint(),
                     QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &turn);
}

// Adds to the shared viewer fixture a second start within one test and a look at the menu texts.
class DesktopWindow : public QtViewerTest {
protected:
    // A fresh start of the program on the same profile: steps given after
    // this are for the next run.
    void restart() {
        // The old host is unregistered before the next line destroys it, so the platform layer
        // never holds a pointer to a dead host.
        platform::set_host(nullptr);
        host_ = std::make_unique<ScriptedQtHost>();
        // No event loop runs between two runs, so widgets handed to deleteLater would linger into
        // the next one unless their delete events are sent here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The program's globals outlive a run within one process. They are reset before the new
        // host is registered, while the profile file is left alone for the next run to read.
        reset_viewer_state();
        platform::reset_user_state();
        platform::set_host(host_.get());
    }
    std::string item_text(WORD id) const {
        // The text holds label and key separated by a tab, as Qt stores it. An unknown id gives an
        // empty text, so a comparison fails instead of dereferencing null.
        const QAction* action = window()->window_menu().action(id);
        return action ? action->text().toStdString() : "";
    }
};

// One run works through the whole table, then the wheel, the dialog keys and plain Q. Ctrl+Q needs
// a run of its own because Q has already ended the first.
TEST_F(DesktopWindow, EachDesktopKeyDoesWhatItSays) {
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;          // current page afterwards
        int16 size_index;  // checked Size afterwards
        bool at_top;       // y_scroll is 0 afterwards
    };
    // The rows form a chain: each starts from the page, Size and scroll position the row before it
    // left, so adding or moving one changes what later rows must expect. Pages count from 0. For
    // example, Down leaves page 0 scrolled, F5 must keep that, and PgDn then goes to page 1 at its
    // top.
    const KeyCase cases[] = {
        {"Space", Qt::Key_Space, {}, 1, 10, true},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, 0, 10, true},
        {"n", Qt::Key_N, {}, 1, 10, true},
        {"BackSpace", Qt::Key_Backspace, {}, 0, 10, true},
        {"n again", Qt::Key_N, {}, 1, 10, true},
        {"p", Qt::Key_P, {}, 0, 10, true},
        {"Down", Qt::Key_Down, {}, 0, 10, false},
        {"F5 reloads at the same place", Qt::Key_F5, {}, 0, 10, false},
        {"PgDn", Qt::Key_PageDown, {}, 1, 10, true},
        {"Down on page 2", Qt::Key_Down, {}, 1, 10, false},
        {"Ctrl+R reloads at the same place", Qt::Key_R, Qt::ControlModifier, 1, 10, false},
        {"+", Qt::Key_Plus, {}, 1, 11, true},
        {"+ typed with Shift", Qt::Key_Plus, Qt::ShiftModifier, 1, 12, true},
        {"-", Qt::Key_Minus, {}, 1, 11, true},
    };
    for (const KeyCase& c : cases) {
        // The key and its checks are separate steps, so the viewer can act on the key in between.
        // Both run later, inside run(), and refer to the table, which must therefore live until
        // run() returns.
        then([&] { QTest::keyClick(window()->client(), c.key, c.modifiers); });
        then([&] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(document_open, 1);
            EXPECT_EQ(current_page, c.page);
            EXPECT_EQ(resolution_index, c.size_index);
            EXPECT_EQ(y_scroll == 0.0, c.at_top);
        });
    }
    // The table ends at Size index 11, so one notch down gives 10, and the two notches up in the
    // next step give 12.
    then([&] { ctrl_wheel(window()->client(), -120); });  // towards the user: smaller
    then([&] {
        EXPECT_EQ(resolution_index, 10);
        EXPECT_TRUE(item_checked(130));
        ctrl_wheel(window()->client(), 240);
    });
    then([&] {
        EXPECT_EQ(resolution_index, 12);
        EXPECT_EQ(y_scroll, 0.0);  // Ctrl with the wheel does not scroll
        QTest::keyClick(window()->client(), Qt::Key_G, Qt::ControlModifier);
    });
    // The dialog the key opened, then Escape.
    const auto dialog_is = [&](const char* name) {
        // The name is captured by value because the step runs long after this call has returned.
        return [&, name] {
            platform::Dialog* dialog = platform::top_dialog();
            // A failed assertion leaves just this step; the Escape below is then not sent.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->template_name, name);
            QTest::keyClick(host_->dialog_widget(dialog->handle), Qt::Key_Escape);
        };
    };
    then(dialog_is("GotoBox"));
    then([&] {
        EXPECT_EQ(platform::top_dialog(), nullptr);
        WriteProfileString(profile_section, "filechooser", "0");  // the program's own dialog
        QTest::keyClick(window()->client(), Qt::Key_O, Qt::ControlModifier);
    });
    then(dialog_is("Open"));
    then([&] { QTest::keyClick(window()->client(), Qt::Key_Q); });  // ends the program
    EXPECT_TRUE(run(sample_dvi().string()));

    restart();
    then([&] {
        EXPECT_EQ(document_open, 1);
        QTest::keyClick(window()->client(), Qt::Key_Q, Qt::ControlModifier);
    });
    EXPECT_TRUE(run(sample_dvi().string()));
}

TEST_F(DesktopWindow, TheMenusShowTheNewKeys) {
    then([&] {
        EXPECT_EQ(item_text(104), "&Open...\tCtrl+O");
        EXPECT_EQ(item_text(107), "E&xit\tCtrl+Q");
        EXPECT_EQ(item_text(113), "&Goto...\tCtrl+G");
        EXPECT_EQ(item_text(160), "&Reload\tF5");
        EXPECT_EQ(item_text(161), "&Larger\t+");
        EXPECT_EQ(item_text(162), "S&maller\t-");
        EXPECT_EQ(item_text(140), "Next\tPgDn");
        // The Size items stay one exclusive choice; the steps after them are no part of it.
        ASSERT_NE(window()->window_menu().action(130), nullptr);
        // Qt keeps the checked item exclusive through an action group, so a Size item must have
        // one and the Larger step must not.
        EXPECT_NE(window()->window_menu().action(130)->actionGroup(), nullptr);
        EXPECT_EQ(window()->window_menu().action(161)->actionGroup(), nullptr);
        choose("File", "Exit");
    });
    EXPECT_TRUE(run(""));
}

// Answers the desktop's file chooser with `answer` once it is open: it runs
// its own loop, between two steps of the script.
void when_chooser_opens(const std::function<void(QFileDialog*)>& answer) {
    // On the heap, since the timer must go on firing after this function returns, inside the
    // chooser's own loop. The timeout handler holds copies of the answer and the counter for the
    // same reason.
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The counter grows just while no chooser is up. At 10 ms a try, the 3000th falls through
        // to the failure below.
        if (chooser == nullptr && ++*tries < 3000) return;  // up to 30 s, for a loaded machine
        // Stopped before the answer runs, so a loop started by the answer cannot trigger it again.
        poll->stop();
        // Deleted later rather than at once, because this code runs inside the timer's own signal.
        poll->deleteLater();
        if (chooser == nullptr) {
            ADD_FAILURE() << "no file chooser";
            return;
        }
        answer(chooser);
        // A chooser the answer left open fails the test instead of holding it.
        QTimer::singleShot(10000, chooser, [chooser] {
            // The chooser is also the context of this single shot, so Qt drops the call if the
            // chooser is destroyed within the ten seconds.
            if (!chooser->isVisible()) return;
            ADD_FAILURE() << "the file chooser stayed open";
            chooser->reject();
        });
    });
    poll->start(10);
}

TEST_F(DesktopWindow, OpenGoesThroughTheDesktopsChooserAndCancelKeepsTheDocument) {
    const std::filesystem::path other =
        std::filesystem::path(FOLIOVUE_TEST_DATA) / "fixtures" / "dvi" / "basic.dvi";
    std::string shown;
    std::vector<std::uint32_t> pixels;
    then([&] {
        ASSERT_EQ(document_open, 1);
        shown = dvi_path;
        // A copy of the client's pixels, taken before the chooser appears, to compare with after
        // the cancel.
        pixels = platform::find_window(main_window)->client.rgb();
        // Armed before the key is sent: once the chooser runs its own loop, no further step of the
        // script can answer it.
        when_chooser_opens([&](QFileDialog* chooser) {
            // In the shown document's folder, offering DVI files.
            EXPECT_EQ(chooser->directory().absolutePath().toStdString(),
                      std::filesystem::path(shown).parent_path().string());
            EXPECT_TRUE(chooser->nameFilters().first().contains("*.dvi"));
            chooser->reject();
        });
        QTest::keyClick(window()->client(), Qt::Key_O, Qt::ControlModifier);
    });
    then([&] {
        // Cancel: the same document, open, at the same pixels.
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(std::string(dvi_path), shown);
        EXPECT_EQ(platform::find_window(main_window)->client.rgb(), pixels);
        EXPECT_EQ(platform::top_dialog(), nullptr);
        when_chooser_opens([&](QFileDialog* chooser) {
            // The whole name typed into its field, then Open: the dialog's own
            // accept would first wait for the folder to be listed.
            auto* field = chooser->findChild<QLineEdit*>("fileNameEdit");
            // If the field is not found, the chooser stays open and the ten-second guard rejects
            // it, so the test fails without hanging.
            ASSERT_NE(field, nullptr);
            field->setText(QString::fromStdString(other.string()));
            // Called through QDialog because QFileDialog makes done protected; being virtual, it
            // still runs the chooser's own version.
            static_cast<QDialog*>(chooser)->done(QDialog::Accepted);
        });
        choose("File", "Open...");
    });
    then([&] {
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(window()->windowTitle().toStdString(), "TeX Previewer - basic.dvi");
        choose("File", "Exit");
    });
    EXPECT_TRUE(run(sample_dvi().string()));
}

TEST_F(DesktopWindow, AFileDroppedOnTheWindowOpens) {
    const QString dropped = QString::fromStdString(
        (std::filesystem::path(FOLIOVUE_TEST_DATA) / "fixtures" / "dvi" / "basic.dvi").string());
    then([&] {
        EXPECT_EQ(document_open, 0);
        // The events merely point to this data, so it has to outlive both the enter and the drop.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        const QPoint at = window()->client()->geometry().center();
        // Sent to the main window, not the client view, in the order Qt uses: a drop follows only
        // an accepted enter.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window(), &drop);
        EXPECT_TRUE(drop.isAccepted());
    });
    then([&] {
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(window()->windowTitle().toStdString(), "TeX Previewer - basic.dvi");
        EXPECT_EQ(platform::top_dialog(), nullptr);  // no Open dialog
        choose("File", "Exit");
    });
    EXPECT_TRUE(run(""));
}

TEST_F(DesktopWindow, RecentEntriesSurviveARestartAndAMissingOneIsReported) {
    // This first run is there to get the sample document into the profile's recent list.
    then([&] { choose("File", "Exit"); });
    EXPECT_TRUE(run(sample_dvi().string()));

    // A second entry whose file is gone, as after a restart.
    restart();
    // Written between the runs, so the second start reads it along with the entry the first run
    // left.
    std::ofstream(platform::profile_path(), std::ios::app) << "recent2=/nonexistent/gone.dvi\n";
    then([&] {
        EXPECT_EQ(document_open, 0);
        const QString first = QString::fromStdString(item_text(first_recent_item));
        EXPECT_TRUE(first.startsWith("&1 ") && first.endsWith("sample.dvi")) << first.toStdString();
        EXPECT_EQ(item_text(first_recent_item + 1), "&2 /nonexistent/gone.dvi");
        // Drops the leading mnemonic mark, so "&1 " and the path become "1 " and the path, the
        // form in which choose names an item.
        choose("File", first.mid(1));  // the "&" is not shown
    });
    then([&] {
        EXPECT_EQ(document_open, 1);
        EXPECT_EQ(window()->windowTitle().toStdString(), "TeX Previewer - sample.dvi");
        choose("File", "2 /nonexistent/gone.dvi");
    });
    then([&] {
        // The error box does not hold up the script: this later step finds it open, and the step
        // after that checks that Ok has closed it.
        QMessageBox* box = host_->box_widget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle().toStdString(), "Foliovue Error");
        EXPECT_EQ(box->text().toStdString(), "Cannot open file /nonexistent/gone.dvi");
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    then([&] {
        EXPECT_EQ(host_->box_widget(), nullptr);
        EXPECT_EQ(document_open, 1);  // the open document stays
        choose("File", "Exit");
    });
    EXPECT_TRUE(run(""));
}

}  // namespace
