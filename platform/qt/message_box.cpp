// Message boxes shown as Qt message boxes.
#include "platform/qt/message_box.h"

#include <vector>

namespace platform {

namespace {

using Button = QMessageBox::StandardButton;

// The buttons of each button style (the low four bits), left to right, and
// the one that Escape and the close button answer with.
struct ButtonSet {
    std::vector<Button> buttons;
    Button escape;
};

// Looks only at the lowest hex digit, so 0x0024 counts as 4 and gives Yes and No. A digit without
// a case, 0 included, gives a lone OK button; the list is therefore never empty, which
// make_message_box needs for its fallback to index 0.
ButtonSet buttons_of(WORD style) {
    switch (style & 0x000F) {
        case 0x0001:
            return {{QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel};
        case 0x0002:
            return {{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore},
                    QMessageBox::Abort};
        case 0x0003:
            return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel};
        case 0x0004:
            return {{QMessageBox::Yes, QMessageBox::No}, QMessageBox::No};
        case 0x0005:
            return {{QMessageBox::Retry, QMessageBox::Cancel}, QMessageBox::Cancel};
        default:
            return {{QMessageBox::Ok}, QMessageBox::Ok};
    }
}

// The digit is compared as a whole, not bit by bit: 0x0030 is Warning, not Critical and Question
// together.
QMessageBox::Icon icon_of(WORD style) {
    switch (style & 0x00F0) {
        case 0x0010:
            return QMessageBox::Critical;
        case 0x0020:
            return QMessageBox::Question;
        case 0x0030:
            return QMessageBox::Warning;
        case 0x0040:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

QMessageBox* make_message_box(const MessageBoxState& box, QWidget* parent) {
    auto* message = new QMessageBox(parent);
    message->setWindowTitle(QString::fromStdString(box.caption));
    // Left to itself, Qt guesses whether a text is rich text, and angle brackets in a message
    // could vanish as markup.
    message->setTextFormat(Qt::PlainText);
    message->setText(QString::fromStdString(box.text));
    message->setIcon(icon_of(box.style));
    const ButtonSet set = buttons_of(box.style);
    for (Button button : set.buttons) message->addButton(button);
    // MB_DEFBUTTON2 and MB_DEFBUTTON3 pick the second or third button.
    const std::size_t default_index = (box.style >> 8) & 0x0F;
    // Style 0x0103 gives index 1, the No of Yes, No and Cancel. An index past the end, as 2 for a
    // lone OK button, falls back to the first button.
    message->setDefaultButton(set.buttons[default_index < set.buttons.size() ? default_index : 0]);
    message->setEscapeButton(set.escape);
    message->setWindowModality(Qt::ApplicationModal);
    return message;
}

// A button without a case, such as NoButton when nothing was clicked, gives 0, which
// QtHost::box_opened does not pass on as an answer.
int box_answer(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Cancel:
            return IDCANCEL;
        case QMessageBox::Abort:
            return 3;
        case QMessageBox::Retry:
            return 4;
        case QMessageBox::Ignore:
            return 5;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        default:
            return 0;
    }
}

}  // namespace platform
