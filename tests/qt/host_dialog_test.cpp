// Dialogs as the Qt host builds them from a template of the test's own, and
// what their widgets send to the dialog procedure.

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/qt/dialog_window.h"
#include "platform/resources.h"
#include "platform/user.h"
#include "viewer_session.h"

namespace {

// One WM_COMMAND as the dialog procedure received it. The comparison lets a test check a whole
// sequence, order included; a button press has notification 0.
struct Command {
    std::int16_t id;
    WORD notification;
    bool operator==(const Command&) const = default;
};

// The two procedures are plain functions without a fixture pointer, so they report through these
// globals. SetUp empties the two lists and sets the path.
std::vector<Command> commands;
std::vector<std::int16_t> results;
std::string listed_path;

// A message of the test's own that makes probe_window open the dialog.
constexpr UINT run_dialog = WM_USER + 20;

BOOL probe_dialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // DlgDirList takes a writable buffer, so it gets a copy of the path.
        char path[256];
        std::snprintf(path, sizeof path, "%s", listed_path.c_str());
        DlgDirList(dialog, path, 102, 0, 0x4010);
        SetDlgItemText(dialog, 101, "start");
        // The start and end are packed into lParam, the 16-bit form of the message. The end lies
        // past the text, so all of "start" is selected and the first typed key replaces it.
        SendDlgItemMessage(dialog, 101, EM_SETSEL, 0, MAKELONG(0, 32767));
        SetFocus(GetDlgItem(dialog, 101));
        // FALSE tells the dialog manager that the procedure has set the focus itself; TRUE would
        // let it choose the control.
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    const auto id = static_cast<std::int16_t>(wParam);
    // The notification code is in the high word of lParam and the control id in wParam.
    commands.push_back({id, HIWORD(static_cast<DWORD>(lParam))});
    // Only Go and Cancel end the dialog, with their own id as its result; commands from the other
    // controls are just recorded.
    if (id == 1 || id == 2) EndDialog(dialog, id);
    return TRUE;
}

LRESULT probe_window(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == run_dialog) {
        // DialogBox returns only when the dialog has ended, so a result appears after the commands
        // that led to it. The test's steps go on running meanwhile.
        results.push_back(DialogBox(1, "ProbeBox", window, probe_dialog));
        return 0;
    }
    if (message == WM_DESTROY) {
        // Destroying the window ends the message loop, and with it the fixture's run().
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Places and sizes are in dialog units, not pixels. The list order is the tab order, and the label
// stands just before the edit so that its mnemonic leads there. The layout test calls this again
// for the places it expects.
platform::DialogResource probe_template() {
    using platform::ControlKind;
    platform::DialogResource layout;
    layout.x = 10;
    layout.y = 10;
    layout.width = 130;
    layout.height = 80;
    layout.style = 0x80400000;
    layout.controls = {
        {100, ControlKind::Static, "&Name:", 4, 4, 60, 10, WS_GROUP},
        {101, ControlKind::Edit, "", 4, 16, 100, 12, WS_TABSTOP},
        {102, ControlKind::ListBox, "", 4, 32, 70, 44, WS_TABSTOP},
        {1, ControlKind::DefPushButton, "&Go", 80, 32, 40, 14, WS_TABSTOP},
        {2, ControlKind::PushButton, "Cancel", 80, 50, 40, 14, WS_TABSTOP},
    };
    return layout;
}

// A fixture with one plain window whose procedure opens the probe dialog. Tests queue their steps
// with then() and call run() last.
class HostDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_qt_application();
        platform::reset_user_state();
        commands.clear();
        results.clear();
        // Kept because the working directory may change during a test; TearDown goes back to it.
        previous_directory_ = std::filesystem::current_path();
        scratch_.emplace();
        folder_ = scratch_->folder();
        // Two files that match the pattern, so the list box has known rows.
        for (const char* name : {"alpha.txt", "beta.txt"}) std::ofstream(folder_ / name) << "x";
        listed_path = (folder_ / "*.txt").string();
        host_ = std::make_unique<ScriptedQtHost>();
        platform::set_host(host_.get());
        platform::register_dialog("ProbeBox", probe_template());
        WNDCLASS record;
        record.lpfnWndProc = probe_window;
        record.hInstance = 1;
        record.hbrBackground = COLOR_WINDOW + 1;
        record.lpszClassName = "DialogProbe";
        ASSERT_TRUE(RegisterClass(&record));
        window_ = CreateWindow("DialogProbe", "Dialog probe", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                               CW_USEDEFAULT, 0, 0, 0, 1, nullptr);
        ShowWindow(window_, SW_SHOWNORMAL);
    }
    void TearDown() override {
        // The host goes first, while the folder still exists. The working directory is restored
        // before the scratch folder is removed, so the process is not left standing in a deleted
        // one.
        end_scripted_host(host_);
        std::filesystem::current_path(previous_directory_);
        scratch_.reset();
    }
    void run() {
        // Queued behind the test's own steps. It destroys the window, whose WM_DESTROY posts the
        // quit message; without it the loop would not end.
        then([this] { DestroyWindow(window_); });
        run_message_loop();
    }
    void then(std::function<void()> step) { host_->then(std::move(step)); }
    platform::DialogWindow* dialog() const {
        platform::Dialog* d = platform::top_dialog();
        // Null when no dialog is open, which the last test uses to see that the dialog has gone.
        return d ? host_->dialog_widget(d->handle) : nullptr;
    }

    std::unique_ptr<ScriptedQtHost> host_;
    HWND window_ = 0;
    std::optional<test_support::TempDir> scratch_;
    std::filesystem::path folder_, previous_directory_;
};

TEST_F(HostDialog, ControlsSitAtTheirTemplatePlacesInTabOrder) {
    // Posted, not sent: a sent message would return only after the dialog had closed, and this
    // step would hold up the ones meant to work in it.
    then([&] { PostMessage(window_, run_dialog, 0, 0); });
    then([&] {
        platform::DialogWindow* d = dialog();
        ASSERT_NE(d, nullptr);
        for (const platform::ControlResource& c : probe_template().controls) {
            // to_pixels converts a pair of units, so a size is converted as if it were a point and
            // its two parts are taken as width and height.
            const QRect expected(
                d->to_pixels(c.x, c.y),
                QSize(d->to_pixels(c.width, c.height).x(), d->to_pixels(c.width, c.height).y()));
            EXPECT_EQ(d->control(c.id)->geometry(), expected) << c.id;
        }
        // One dialog unit down is an eighth of a line of the dialog's font.
        EXPECT_EQ(d->to_pixels(0, 8).y(), d->fontMetrics().height());
        // The label's mnemonic leads to the edit; Tab follows the template.
        EXPECT_EQ(qobject_cast<QLabel*>(d->control(100))->buddy(), d->control(101));
        std::vector<QWidget*> chain;
        QWidget* w = d->control(101);
        // Walks four stops from the edit and skips widgets that take no focus, such as the label,
        // since Qt's chain holds those too.
        for (int i = 0; i < 4; ++i, w = w->nextInFocusChain()) {
            while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
            chain.push_back(w);
        }
        EXPECT_EQ(chain, (std::vector<QWidget*>{d->control(101), d->control(102), d->control(1),
                                                d->control(2)}));
        EXPECT_TRUE(qobject_cast<QPushButton*>(d->control(1))->isDefault());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    then([&] {
        EXPECT_EQ(commands, (std::vector<Command>{{2, 0}}));
        EXPECT_EQ(results, (std::vector<std::int16_t>{2}));
    });
    run();
}

// Enter presses the push button that has the focus, not the default one.
TEST_F(HostDialog, EnterOnAFocusedButtonPressesThatButton) {
    then([&] { PostMessage(window_, run_dialog, 0, 0); });
    then([&] {
        QWidget* cancel = dialog()->control(2);
        cancel->setFocus(Qt::TabFocusReason);
        // If the focus had not moved, Enter would press the default button and the result would be
        // 1 instead of 2.
        ASSERT_EQ(dialog()->focusWidget(), cancel);
        QTest::keyClick(cancel, Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(commands, (std::vector<Command>{{2, 0}}));
        EXPECT_EQ(results, (std::vector<std::int16_t>{2}));
    });
    run();
}

TEST_F(HostDialog, TypingClicksAndEnterReachTheProcedure) {
    then([&] { PostMessage(window_, run_dialog, 0, 0); });
    then([&] {
        auto* edit = qobject_cast<QLineEdit*>(dialog()->control(101));
        auto* list = qobject_cast<QListWidget*>(dialog()->control(102));
        ASSERT_TRUE(edit && list);
        EXPECT_EQ(edit->selectedText().toStdString(), "start");  // EM_SETSEL(0, 32767)
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(1)->text().toStdString(), "alpha.txt");
        QTest::keyClicks(edit, "typed");
        // Mouse events of a list go to its viewport, so the row's rectangle is used in viewport
        // coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QWidget* top = list->window();
        // This click goes through the native window, so the row's centre is mapped to the
        // top-level widget.
        QTest::mouseDClick(
            top->windowHandle(), Qt::LeftButton, {},
            list->viewport()->mapTo(top, list->visualItemRect(list->item(2)).center()));
    });
    then([&] {
        char text[32];
        GetDlgItemText(platform::top_dialog()->handle, 101, text, sizeof text);
        EXPECT_STREQ(text, "typed");
        EXPECT_EQ(platform::top_dialog()->control(102)->selection, 2);
        // Typing adds no entry. The click on row 1 gives one selection change; the double-click on
        // row 2 gives two more, though the row changes only once, and then LBN_DBLCLK.
        EXPECT_EQ(commands, (std::vector<Command>{{102, LBN_SELCHANGE},
                                                  {102, LBN_SELCHANGE},
                                                  {102, LBN_SELCHANGE},
                                                  {102, LBN_DBLCLK}}));
        // Emptied so that the next step sees only what the arrow key causes: one change, from row
        // 2 to row 1.
        commands.clear();
        // The arrow key moves the selection as a click would.
        QTest::keyClick(dialog()->control(102), Qt::Key_Up);
    });
    then([&] {
        EXPECT_EQ(commands, (std::vector<Command>{{102, LBN_SELCHANGE}}));
        EXPECT_EQ(platform::top_dialog()->control(102)->selection, 1);
        commands.clear();
        // The edit has no use for Enter, so it presses the default button, whose id is 1.
        QTest::keyClick(dialog()->control(101), Qt::Key_Return);
    });
    then([&] {
        EXPECT_EQ(commands, (std::vector<Command>{{1, 0}}));
        EXPECT_EQ(results, (std::vector<std::int16_t>{1}));
        EXPECT_EQ(dialog(), nullptr);
    });
    run();
}

}  // namespace
