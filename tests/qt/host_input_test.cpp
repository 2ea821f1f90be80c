// The Qt host under a small window procedure of the test's own, which records
// what reaches it: the messages that real widget input becomes, in order.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <ostream>
#include <vector>

#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/qt/client_view.h"
#include "platform/qt/main_window.h"
#include "platform/qt/message_box.h"
#include "platform/qt/window_menu.h"
#include "platform/resources.h"
#include "platform/user.h"
#include "support/message_log.h"
#include "support/scroll_bar_sequences.h"
#include "viewer_session.h"

namespace {

using test_support::expected_message;
using test_support::lparam;
using test_support::wparam;

// Filled by probe_procedure in order of arrival. A step clears it just before making its input, so
// that messages from creating and showing the window, or from an earlier step, stay out of the
// comparison.
test_support::message_log seen;
// Written when MessageBox returns, that is once the box has been answered, not when it opens.
int box_answer_seen = 0;

constexpr UINT show_box = WM_USER + 10;  // wParam: the box style

// Some tests compare the whole log with an exact list, so a message type added here can make them
// fail. Messages left out, such as WM_PAINT, are still handled; they just aren't logged.
bool recorded(UINT message) {
    switch (message) {
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_COMMAND:
        case WM_SIZE:
        case WM_SYSCOMMAND:
        case WM_SYSCOLORCHANGE:
        case WM_KEYDOWN:
            return true;
        default:
            return false;
    }
}

// While GetCurrentTime() is before this, WM_PAINT is held back (counted, the
// window left invalid), as the viewer defers its paint.
DWORD hold_paint_until = 0;
int held_paints = 0;

LRESULT probe_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before it is handled, so messages sent by the handling itself come later in the log:
    // after a close, WM_SYSCOMMAND stands at the front.
    if (recorded(message)) seen.push_back({message, wParam, lParam, 0});
    if (message == WM_PAINT && GetCurrentTime() < hold_paint_until) {
        ++held_paints;
        return 0;
    }
    if (message == show_box) {
        // The procedure stays inside this call while the box is up; the steps that inspect and
        // answer the box run meanwhile.
        box_answer_seen = MessageBox(window, "Text", "Caption", wParam);
        return 0;
    }
    if (message == WM_DESTROY) {
        // Ends the message loop, and with it the test's run().
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Only the scroll-bar messages: the non-client presses and the scroll codes.
test_support::message_log scroll_messages() {
    test_support::message_log out;
    for (const test_support::logged_message& m : seen) {
        if (m.message == WM_NCLBUTTONDOWN || m.message == WM_NCLBUTTONDBLCLK ||
            m.message == WM_VSCROLL || m.message == WM_HSCROLL) {
            out.push_back(m);
        }
    }
    return out;
}

// A test queues its steps with then() and finally calls run(), which carries them out from the
// message loop. As a rule, input made in one step is checked in the next, when the loop has had
// its turn to make messages of it. Locals captured by reference are still alive then, because
// run() is called in the same test body.
class HostInput : public ::testing::Test {
public:
    // Looked up afresh at each call, since the widget lasts as long as the window: once that is
    // destroyed the lookup gives null.
    platform::MainWindow* window() const { return host_->window_widget(handle_); }
    QScrollBar* bar(std::int16_t which) const { return window()->scroll_bar(which); }

protected:
    void SetUp() override {
        ensure_qt_application();
        platform::reset_user_state();
        seen.clear();
        box_answer_seen = 0;
        hold_paint_until = 0;
        held_paints = 0;
        host_ = std::make_unique<ScriptedQtHost>();
        // The host has to be in place before CreateWindow below, as the window's widget comes from
        // it.
        platform::set_host(host_.get());
        platform::set_manual_clock(false);
        platform::MenuResource menu;
        // Item 11 starts out checked and item 10 does not; the menu test relies on both, and on
        // the key name after the tab.
        menu.popups.push_back(
            {"&View", {{10, "&Plain\tF5", false, false}, {11, "&Marked", false, true}}});
        platform::register_menu("Probe", menu);
        WNDCLASS record;
        record.lpfnWndProc = probe_procedure;
        record.hInstance = 1;
        record.hCursor = LoadCursor(0, IDC_ARROW);
        // By the Windows convention a system colour stands in for a brush as its index plus one.
        record.hbrBackground = COLOR_WINDOW + 1;
        record.lpszMenuName = "Probe";
        record.lpszClassName = "Probe";
        ASSERT_TRUE(RegisterClass(&record));
        handle_ =
            CreateWindow("Probe", "Probe window", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL,
                         CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, 1, nullptr);
        ASSERT_NE(handle_, 0);
        // Both ranges reach below zero, so neither 500 on the vertical bar nor 0, where the
        // horizontal one is left, lies at an end: each thumb has room both ways.
        SetScrollRange(handle_, SB_VERT, -200, 1200, TRUE);
        SetScrollRange(handle_, SB_HORZ, -200, 950, TRUE);
        SetScrollPos(handle_, SB_VERT, 500, TRUE);
        ShowWindow(handle_, SW_SHOWNORMAL);
        UpdateWindow(handle_);
    }
    void TearDown() override { end_scripted_host(host_); }

    // Returns once WM_DESTROY has posted the quit message, so a test's last step has to close the
    // window, or the loop would go on waiting.
    void run() { run_message_loop(); }
    void then(std::function<void()> step) { host_->then(std::move(step)); }
    void close_window() {
        then([this] { window()->close(); });
    }

    std::unique_ptr<ScriptedQtHost> host_;
    HWND handle_ = 0;
};

// Where on a scroll bar a part with this scroll code is.
QStyle::SubControl part_with_code(WORD code) {
    // SB_PAGEDOWN falls to the default, and so would a code not named here, such as a thumb code;
    // pass just the line and page codes.
    switch (code) {
        case SB_LINEUP:
            return QStyle::SC_ScrollBarSubLine;
        case SB_LINEDOWN:
            return QStyle::SC_ScrollBarAddLine;
        case SB_PAGEUP:
            return QStyle::SC_ScrollBarSubPage;
        default:
            return QStyle::SC_ScrollBarAddPage;
    }
}

// The scroll-bar presses of the table the headless tests run too, made with
// the mouse on the real bars; then the wheel, which only this host has.
TEST_F(HostInput, ScrollBarPressesComeAfterTheirNonClientMessage) {
    for (const test_support::scroll_bar_press& press : test_support::scroll_bar_presses()) {
        // press refers to an entry of the table, and both steps run after this loop has ended, so
        // the table must outlive it.
        then([&] {
            seen.clear();
            QScrollBar* b = bar(press.bar);
            const QPoint at = part_of(b, part_with_code(press.code));
            if (press.double_click) {
                // The double click goes in through the top-level window, so the point is mapped to
                // that window's coordinates and Qt finds the bar under it; the single click below
                // is given to the bar itself.
                QWidget* top = b->window();
                QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, b->mapTo(top, at));
            } else {
                QTest::mouseClick(b, Qt::LeftButton, {}, at);
            }
        });
        then([&] {
            // The positions SetUp left. They hold for every press of the table, because
            // probe_procedure never answers a scroll message by moving the thumb.
            const WORD thumb = press.bar == SB_VERT ? 500 : 0;
            EXPECT_SEQUENCE(scroll_messages(), test_support::expected_messages(press, thumb),
                            press.what);
            // The program moves the thumb, nobody else.
            EXPECT_EQ(bar(SB_VERT)->value(), 500) << press.what;
            EXPECT_EQ(bar(SB_HORZ)->value(), 0) << press.what;
        });
    }
    then([&] {
        seen.clear();
        QWidget* client = window()->client();
        // Qt counts 120 to a wheel notch, negative towards the user, so -240 is two notches down.
        // Each is to become a press on the bar followed by one SB_LINEDOWN, four messages in all.
        QWheelEvent turn(QPointF(5, 5), client->mapToGlobal(QPointF(5, 5)), QPoint(),
                         QPoint(0, -240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(client, &turn);
    });
    then([&] {
        const expected_message down{WM_NCLBUTTONDOWN, wparam, HTVSCROLL};
        EXPECT_SEQUENCE(
            scroll_messages(),
            (std::vector<expected_message>{
                down, {WM_VSCROLL, wparam, SB_LINEDOWN}, down, {WM_VSCROLL, wparam, SB_LINEDOWN}}),
            "wheel turned towards the user");
        EXPECT_EQ(bar(SB_VERT)->value(), 500);
    });
    close_window();
    run();
}

TEST_F(HostInput, ThumbDragTracksAndDropGivesThePosition) {
    // Carries the slider's position from the drag step to the checking step; each lambda holds its
    // own share of it.
    auto dropped = std::make_shared<int>();
    then([&, dropped] {
        seen.clear();
        QScrollBar* b = bar(SB_VERT);
        const QPoint thumb = part_of(b, QStyle::SC_ScrollBarSlider);
        QTest::mousePress(b, Qt::LeftButton, {}, thumb);
        QTest::mouseMove(b, thumb + QPoint(0, 30));
        QTest::mouseMove(b, thumb + QPoint(0, 60));
        *dropped = b->sliderPosition();
        // The position is read before this release, because afterwards the slider goes back to
        // 500, the last position the program set.
        QTest::mouseRelease(b, Qt::LeftButton, {}, thumb + QPoint(0, 60));
    });
    then([&, dropped] {
        // Guards the checks below: the drag must really have moved the slider, and left at least
        // one tracking message besides the drop.
        ASSERT_GT(*dropped, 500);
        ASSERT_GE(seen.size(), 2u);
        for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
            EXPECT_EQ(seen[i].message, WM_VSCROLL);
            EXPECT_EQ(seen[i].wParam, SB_THUMBTRACK);
        }
        // The drop comes last and carries the position in the low word of lParam, with 0 in the
        // high word.
        EXPECT_SEQUENCE(test_support::message_log{seen.back()},
                        (std::vector<expected_message>{{WM_VSCROLL, wparam | lparam,
                                                        SB_THUMBPOSITION, MAKELONG(*dropped, 0)}}),
                        "the drop");
        EXPECT_EQ(bar(SB_VERT)->value(), 500);
        EXPECT_EQ(bar(SB_VERT)->sliderPosition(), 500);
        // The bar takes the dropped position when the program sets it, not before.
        SetScrollPos(handle_, SB_VERT, static_cast<std::int16_t>(*dropped), TRUE);
        EXPECT_EQ(bar(SB_VERT)->value(), *dropped);
    });
    close_window();
    run();
}

TEST_F(HostInput, WindowEventsBecomeTheirMessages) {
    then([&] {
        seen.clear();
        window()->resize(500, 400);
    });
    then([&] {
        // 500 by 400 was the size of the whole window, of which the menu bar and scroll bars take
        // a share, so the expected size is read from the client widget.
        const QWidget* client = window()->client();
        ASSERT_FALSE(seen.empty());
        // Just the last message is compared, so a resize that passes through intermediate sizes is
        // accepted too.
        EXPECT_SEQUENCE(
            test_support::message_log{seen.back()},
            (std::vector<expected_message>{
                {WM_SIZE, wparam | lparam, 0, MAKELONG(client->width(), client->height())}}),
            "the resize");
        const platform::Window* w = platform::find_window(handle_);
        EXPECT_EQ(w->client.width, client->width());
        EXPECT_EQ(w->client.height, client->height());
        seen.clear();
        QTest::keyClick(window()->client(), Qt::Key_PageDown);
        QTest::keyClick(window()->client(), Qt::Key_Left, Qt::ShiftModifier);
    });
    then([&] {
        // Shift leaves no message of its own: the log must hold two key presses, the second a
        // plain VK_LEFT. The 1 in lParam is the repeat count.
        EXPECT_SEQUENCE(seen,
                        (std::vector<expected_message>{{WM_KEYDOWN, wparam | lparam, VK_NEXT, 1},
                                                       {WM_KEYDOWN, wparam | lparam, VK_LEFT, 1}}),
                        "the keys");
        seen.clear();
        QPalette dark = QApplication::palette();
        // Base and Text are the roles that the system colours COLOR_WINDOW and COLOR_WINDOWTEXT
        // are checked against in the next step.
        dark.setColor(QPalette::Base, QColor(20, 30, 40));
        dark.setColor(QPalette::Text, QColor(220, 210, 200));
        QApplication::setPalette(dark);
    });
    then([&] {
        EXPECT_SEQUENCE(seen,
                        (std::vector<expected_message>{{WM_SYSCOLORCHANGE, wparam | lparam, 0, 0}}),
                        "the palette");
        EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(20, 30, 40));
        EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(220, 210, 200));
        // The palette belongs to the whole application, so it is put back for later tests. The log
        // is cleared after that, so that it begins with the close.
        QApplication::setPalette(QApplication::style()->standardPalette());
        seen.clear();
        window()->close();
    });
    run();
    // Closing asked the program, whose default handling destroyed the window.
    ASSERT_FALSE(seen.empty());
    EXPECT_SEQUENCE(test_support::message_log{seen.front()},
                    (std::vector<expected_message>{{WM_SYSCOMMAND, wparam | lparam, SC_CLOSE, 0}}),
                    "the close");
    EXPECT_FALSE(IsWindow(handle_));
    EXPECT_EQ(host_->window_widget(handle_), nullptr);
}

// A paint held back for 200 ms is offered again every few milliseconds, on a
// timer: a few dozen times, not the millions of a spinning loop.
TEST_F(HostInput, HeldBackPaintIsOfferedAgainOnATimer) {
    then([&] {
        hold_paint_until = GetCurrentTime() + 200;
        InvalidateRect(handle_, nullptr, TRUE);
    });
    then([&] {
        // By this step the paint must have gone through, which it can do only after the hold has
        // ended.
        EXPECT_FALSE(platform::window_paint_pending(handle_));
        EXPECT_GE(GetCurrentTime(), hold_paint_until);
        // Two offers show that the paint was offered again; 100 at most in 200 ms means no more
        // than one every 2 ms on average.
        EXPECT_GE(held_paints, 2);
        EXPECT_LE(held_paints, 100);
    });
    close_window();
    run();
}

// A loop that only peeks (font loading) still gets input that Qt has not yet
// delivered: the peek lets Qt hand it over without waiting for more.
TEST_F(HostInput, PeekTakesInputQtStillHolds) {
    then([&] {
        // Posting leaves the event in Qt's queue, which takes ownership of it; it isn't delivered
        // until the peek lets Qt run.
        QCoreApplication::postEvent(window()->client(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier));
        MSG msg{};
        ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_END));
        // One key press gives one message, and with nothing left the peek returns at once instead
        // of waiting.
        EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    });
    close_window();
    run();
}

TEST_F(HostInput, MenuItemsSendCommandsAndChecksFollowTheProgram) {
    then([&] {
        QMenuBar* menu_bar = window()->menuBar();
        ASSERT_EQ(menu_bar->actions().size(), 1);
        QAction* plain = window()->window_menu().action(10);
        QAction* marked = window()->window_menu().action(11);
        ASSERT_TRUE(plain && marked);
        EXPECT_EQ(plain->text().toStdString(), "&Plain\tF5");
        EXPECT_TRUE(plain->shortcut().isEmpty());  // F5 reaches the program as a key
        EXPECT_TRUE(marked->isChecked());
        EXPECT_FALSE(plain->isChecked());
        seen.clear();
        marked->trigger();  // Qt would uncheck it; the program has not
    });
    then([&] {
        EXPECT_SEQUENCE(seen, (std::vector<expected_message>{{WM_COMMAND, wparam | lparam, 11, 0}}),
                        "the accelerator");
        EXPECT_TRUE(window()->window_menu().action(11)->isChecked());
        // The actions must follow the program's menu at once, so they are checked in this same
        // step, without a turn of the loop.
        CheckMenuItem(GetMenu(handle_), 11, MF_UNCHECKED);
        CheckMenuItem(GetMenu(handle_), 10, MF_CHECKED);
        EXPECT_FALSE(window()->window_menu().action(11)->isChecked());
        EXPECT_TRUE(window()->window_menu().action(10)->isChecked());
    });
    close_window();
    run();
}

TEST_F(HostInput, BoxesShowTheirStyleAndAnswerAsTheyShould) {
    struct Case {
        WORD style;
        std::vector<QMessageBox::StandardButton> buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton default_button;
        Qt::Key key;
        int answer;
    };
    // A row gives the style, what the box must show for it, and the key and its answer. With
    // 0x0134 the box has Yes and No, and No is the default: Return therefore answers IDNO, and so
    // does Escape. Where OK is the sole button, Escape answers IDOK.
    const Case cases[] = {
        {0x0010, {QMessageBox::Ok}, QMessageBox::Critical, QMessageBox::Ok, Qt::Key_Escape, IDOK},
        {0x0134,
         {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::Warning,
         QMessageBox::No,
         Qt::Key_Escape,
         IDNO},
        {0x0134,
         {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::Warning,
         QMessageBox::No,
         Qt::Key_Return,
         IDNO},
        {0x0020, {QMessageBox::Ok}, QMessageBox::Question, QMessageBox::Ok, Qt::Key_Return, IDOK},
        {0x0001,
         {QMessageBox::Ok, QMessageBox::Cancel},
         QMessageBox::NoIcon,
         QMessageBox::Ok,
         Qt::Key_Escape,
         IDCANCEL},
    };
    for (const Case& c : cases) {
        // Posted rather than sent, so that this step ends before the box opens; a sent message
        // would hold the step until the box was answered, and the next step is what answers it.
        then([&] { PostMessage(handle_, show_box, c.style, 0); });
        then([&] {
            QMessageBox* box = host_->box_widget();
            ASSERT_NE(box, nullptr);
            SCOPED_TRACE(c.style);
            EXPECT_EQ(box->windowTitle().toStdString(), "Caption");
            EXPECT_EQ(box->icon(), c.icon);
            // The count together with the lookups below rules out a button beyond those expected.
            EXPECT_EQ(box->buttons().size(), static_cast<qsizetype>(c.buttons.size()));
            for (auto button : c.buttons) EXPECT_NE(box->button(button), nullptr);
            EXPECT_EQ(box->defaultButton(), box->button(c.default_button));
            // Cleared so that the answer of the case before can't pass for this one.
            box_answer_seen = 0;
            QTest::keyClick(box, c.key);
        });
        then([&] {
            EXPECT_EQ(host_->box_widget(), nullptr);
            EXPECT_EQ(box_answer_seen, c.answer) << c.style;
            // The keys go to the window again.
            EXPECT_EQ(QApplication::focusWidget(), window()->client());
        });
    }
    close_window();
    run();
}

TEST_F(HostInput, HourglassWhileTheProgramAsksForIt) {
    then([&] {
        SetCursor(LoadCursor(0, IDC_WAIT));
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // The arrow must remove the override, not replace it with an arrow-shaped one, so that
        // widgets show their own cursors again.
        SetCursor(LoadCursor(0, IDC_ARROW));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    });
    close_window();
    run();
}

}  // namespace
