// Modal loops of boxes and dialogs: paints keep coming, input for the windows
// underneath is dropped, and they nest.
#include <string>

#include "user_fixture.h"

namespace user_test {
namespace {

using platform::ControlKind;

// Drives modal boxes and dialogs with a scripted user and checks which messages get through while
// they are up. The template built here is registered for each test, and its procedure records each
// command before passing it to the handler the test has set. A test therefore queues its script
// and answers first, then opens the dialog, and afterwards compares the recorded commands with the
// main window's log.
platform::DialogResource test_dialog() {
    platform::DialogResource d;
    d.controls = {{400, ControlKind::Static, "Name:", 4, 4, 60, 10, WS_GROUP},
                  {401, ControlKind::Edit, "", 4, 16, 100, 12, WS_TABSTOP},
                  {404, ControlKind::ListBox, "", 4, 52, 70, 56, WS_TABSTOP},
                  {1, ControlKind::DefPushButton, "&Open", 87, 60, 50, 14, WS_TABSTOP},
                  {2, ControlKind::PushButton, "Cancel", 87, 80, 50, 14, WS_TABSTOP}};
    return d;
}

struct DialogLog {
    std::vector<std::pair<WPARAM, WORD>> commands;  // id, notification
    std::function<BOOL(HWND, WPARAM, LPARAM)> on_command;
};
// The dialog procedure is a plain function, so it reaches the running test's log through this
// pointer, which is set just while a ModalTest runs.
DialogLog* dialog_log = nullptr;

BOOL test_dialog_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetDlgItemText(dialog, 401, "*.dvi");
        // The low word is the start of the selection and the high word its end; 32767 is cut to
        // the length of the text, 5 for "*.dvi".
        SendDlgItemMessage(dialog, 401, EM_SETSEL, 0, MAKELONG(0, 32767));
        SetFocus(GetDlgItem(dialog, 401));
        // FALSE keeps the focus just set on the edit field; TRUE would let the dialog choose its
        // own first control.
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    dialog_log->commands.push_back({wParam, HIWORD(static_cast<DWORD>(lParam))});
    // With no handler set, the command is recorded but counts as not handled.
    return dialog_log->on_command ? dialog_log->on_command(dialog, wParam, lParam) : FALSE;
}

class ModalTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        platform::register_dialog("Test", test_dialog());
        dialog_log = &dlog;
        make_window();
        drain();
        // Drops the messages of window creation, so the log holds just what happens during the
        // modal loop.
        log.clear();
    }
    void TearDown() override {
        // The log it points to is a member and goes away with the fixture.
        dialog_log = nullptr;
        UserTest::TearDown();
    }
    DialogLog dlog;
};

TEST_F(ModalTest, BoxDeliversPaintsAndDropsOwnerInput) {
    InvalidateRect(window, nullptr, TRUE);
    platform::menu_command(window, 104);
    platform::key_down(window, VK_NEXT, false);
    platform::scroll_press(window, SB_VERT, SB_LINEDOWN, false);
    PostMessage(window, WM_USER, 0, 0);  // not input: delivered
    EXPECT_EQ(MessageBox(window, "text", "Caption", 0x0134), IDNO);
    // The menu command, the key and the scroll press are gone. WM_PAINT comes second although the
    // window was invalidated first, because paints wait until posted messages have been taken.
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_USER, WM_PAINT}));
}

TEST_F(ModalTest, DialogWorksItsControlsAndEndsWithItsResult) {
    dlog.on_command = [](HWND dialog, WPARAM id, LPARAM) -> BOOL {
        if (id == 1) {
            // Room for five characters and the zero, one of the lengths at which "paper.dvi" must
            // be cut.
            char name[6];
            EXPECT_EQ(GetDlgItemText(dialog, 401, name, sizeof name), 5);
            EXPECT_STREQ(name, "paper");  // "paper.dvi" cut to 5 characters
            EndDialog(dialog, 42);
            return TRUE;
        }
        return FALSE;
    };
    // The steps run in order: the text must be in place before command 1 makes the handler read
    // it. The template's name is matched without regard to case.
    host.queue_dialog(
        {"TEST", {select_step(404, 0, false), text_step(401, "paper.dvi"), command_step(1)}});
    platform::menu_command(window, 104);  // owner input while the dialog is up: dropped
    const DLGPROC procedure = MakeProcInstance(test_dialog_procedure, 1);
    EXPECT_EQ(DialogBox(1, "test", window, procedure), 42);
    FreeProcInstance(procedure);
    // The name is recorded as the caller spelled it.
    EXPECT_EQ(host.dialogs_opened(), (std::vector<std::string>{"test"}));
    // Choosing a list entry notifies the procedure, while setting the edit text from the script
    // does not.
    EXPECT_EQ(dlog.commands, (std::vector<std::pair<WPARAM, WORD>>{{404, LBN_SELCHANGE}, {1, 0}}));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(platform::top_dialog(), nullptr);
    EXPECT_TRUE(host.script_done());
}

// Enter presses the default button, Escape cancels; the program's own
// selection and focus calls are kept in the dialog's state.
TEST_F(ModalTest, KeysAndTheProgramsControlCalls) {
    WORD key = 0;
    dlog.on_command = [&](HWND dialog, WPARAM id, LPARAM) -> BOOL {
        platform::Dialog* d = platform::find_dialog_state(dialog);
        // No control has the id 3, so this command can come only from the script. The key pressed
        // here then brings a second command, 1 for Enter or IDCANCEL for Escape, which ends the
        // dialog with that id as its result.
        if (id == 3) {  // the script's cue to press the key
            const platform::Control* edit = d->control(401);
            EXPECT_EQ(d->focus, 401);
            EXPECT_EQ(edit->select_start, 0);
            EXPECT_EQ(edit->select_end, 5);  // 32767: to the end
            EXPECT_NE(GetDlgItem(dialog, 401), GetDlgItem(dialog, 404));
            EXPECT_EQ(GetDlgItem(dialog, 999), 0);
            platform::dialog_key(*d, key);
            return TRUE;
        }
        EndDialog(dialog, static_cast<std::int16_t>(id));
        return TRUE;
    };
    for (auto [pressed, result] : {std::pair<WORD, int>{VK_RETURN, 1}, {VK_ESCAPE, IDCANCEL}}) {
        // The handler holds key by reference, so it sees the new value on each round.
        key = pressed;
        host.queue_dialog({"", {command_step(3)}});
        EXPECT_EQ(DialogBox(1, "Test", window, test_dialog_procedure), result);
    }
}

// A box raised by the dialog's procedure blocks the dialog too; paints still
// reach the main window; when the box is answered the dialog goes on.
TEST_F(ModalTest, BoxInsideADialog) {
    int box_answer = 0;
    HWND box_owner = 0;
    dlog.on_command = [&, this](HWND dialog, WPARAM id, LPARAM) -> BOOL {
        if (id != 1) return FALSE;
        box_owner = dialog;
        // Leaves a paint pending for the box's own loop to deliver.
        InvalidateRect(window, nullptr, TRUE);
        platform::dialog_command(*platform::find_dialog_state(dialog), 2);  // dropped
        box_answer = MessageBox(dialog, "No filename specified.", "Note", 0x0020);
        // 7 is no button's id, so this result can come only from this call.
        EndDialog(dialog, 7);
        return TRUE;
    };
    host.queue_answer(IDOK);
    host.queue_dialog({"", {command_step(1)}});
    EXPECT_EQ(DialogBox(1, "Test", window, test_dialog_procedure), 7);
    EXPECT_EQ(box_answer, IDOK);
    // The Cancel command would be listed here as id 2 had it outlived the box.
    EXPECT_EQ(dlog.commands, (std::vector<std::pair<WPARAM, WORD>>{{1, 0}}));
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_PAINT}));
    ASSERT_EQ(host.boxes().size(), 1u);
    EXPECT_EQ(host.boxes()[0].owner, box_owner);
    EXPECT_EQ(host.boxes()[0].answer, IDOK);
}

}  // namespace
}  // namespace user_test
