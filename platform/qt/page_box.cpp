// The page box's widgets and keys, and what they send to the program.
#include "platform/qt/page_box.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "platform/desktop.h"
#include "platform/qt/qt_host.h"

namespace platform {

namespace {

constexpr int field_digits = 5;  // room for any 16-bit page number

}  // namespace

PageBox::PageBox(QtHost& host, HWND window, QWidget* page, QWidget* parent)
    : QWidget(parent), host_(host), window_(window), page_(page) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    field_ = new QLineEdit(this);
    field_->setAlignment(Qt::AlignRight);
    // The fixed width is that of six zeros, one more than the five digits, because it must also
    // hold the field's frame and margins. It doesn't limit what can be typed.
    field_->setFixedWidth(field_->fontMetrics().horizontalAdvance(QString(field_digits + 1, '0')));
    field_->setToolTip("Page (Ctrl+L)");
    field_->installEventFilter(this);
    count_ = new QLabel(this);
    row->addWidget(field_);
    row->addWidget(count_);
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        const HWND handle = window_;
        const std::string utf8 = field_->text().toStdString();
        // Runs at a later wait_for_input, so it captures the handle and text by value and not this
        // widget, which may be gone by then. A window closed meanwhile drops the input.
        host_.post([handle, utf8] {
            if (!find_window(handle)) return;
            page_box_typed(handle, utf8);
            menu_command(handle, page_box_entered_command);
        });
        page_->setFocus();
    });
}

// Replaces whatever is half typed in the field. With a count of 0 both texts are empty and the
// field is disabled, so a focus request is ignored.
void PageBox::show_state(const PageBoxState& state, bool focus) {
    field_->setEnabled(state.count > 0);
    field_->setText(state.count > 0 ? QString::number(state.page) : QString());
    count_->setText(state.count > 0 ? QString("/ %1").arg(state.count) : QString());
    if (focus && state.count > 0) {
        field_->setFocus();
        field_->selectAll();
    }
}

bool PageBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        page_->setFocus();
        // Consumes Escape before the field sees it; the typed text stays until the next
        // show_state.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform
