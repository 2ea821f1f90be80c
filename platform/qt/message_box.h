// Message boxes as Qt shows them: buttons, icon and default button from the
// box's style, the text as plain text.
#pragma once

#include <QMessageBox>

#include "platform/host.h"

namespace platform {

// A box, not yet shown, for `box`'s caption, text and style.
QMessageBox* make_message_box(const MessageBoxState& box, QWidget* parent);
// The answer (IDOK, IDCANCEL, IDYES, IDNO, ...) that `button` stands for, or
// 0 for none.
int box_answer(QMessageBox::StandardButton button);

}  // namespace platform
