// The find bar's widgets and keys, and what they send to the program.
#include "platform/qt/find_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "platform/desktop.h"
#include "platform/qt/qt_host.h"

namespace platform {

namespace {

// Used twice: as the padding inside the frame and as the gap that place() leaves to the client
// area's top and right edges.
constexpr int bar_margin = 4;

}  // namespace

// The bar starts hidden and waits for show_state(). It filters events of two objects: the field,
// for keys, and the parent, whose resizes must move the bar because no layout holds it.
FindBar::FindBar(QtHost& host, HWND window, QWidget* parent)
    : QFrame(parent), host_(host), window_(window) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(bar_margin, bar_margin, bar_margin, bar_margin);
    field_ = new QLineEdit(this);
    field_->setPlaceholderText("Find");
    field_->installEventFilter(this);
    auto* previous = new QToolButton(this);
    previous->setText("Previous");
    auto* next = new QToolButton(this);
    next->setText("Next");
    status_ = new QLabel(this);
    auto* close = new QToolButton(this);
    close->setText("Close");
    row->addWidget(field_);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(status_);
    row->addWidget(close);
    // textEdited fires for the user's typing but not for setText(), so text written by
    // show_state() is not sent back as typed. The lambda posted copies the handle and text and so
    // needs nothing from the bar when it runs.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const HWND handle = window_;
        const std::string utf8 = text.toStdString();
        host_.post([handle, utf8] { find_bar_typed(handle, utf8); });
    });
    connect(field_, &QLineEdit::returnPressed, this, [this] { command(find_bar_next_command); });
    connect(next, &QToolButton::clicked, this, [this] { command(find_bar_next_command); });
    connect(previous, &QToolButton::clicked, this, [this] { command(find_bar_previous_command); });
    connect(close, &QToolButton::clicked, this, [this] { command(find_bar_closed_command); });
    if (parent) parent->installEventFilter(this);
    hide();
}

void FindBar::show_state(const FindBarState& state) {
    status_->setText(QString::fromStdString(state.status));
    if (!state.shown) {
        // Read before hide(), which takes the focus away from the field.
        const bool had_focus = field_->hasFocus();
        hide();
        if (had_focus && parentWidget()) parentWidget()->setFocus();
        return;
    }
    // setText() would clear the field's undo history, so equal text is left alone.
    if (field_->text().toStdString() != state.text)
        field_->setText(QString::fromStdString(state.text));
    // The status text may have changed the bar's width, which place() reads.
    adjustSize();
    place();
    show();
    raise();
    field_->setFocus();
    field_->selectAll();
}

void FindBar::place() {
    if (!parentWidget()) return;
    // With a parent 800 wide and a bar 300 wide, x is 800 - 300 - 4 = 496; in a parent 200 wide,
    // -104 becomes 0, keeping the left end in view.
    move(std::max(0, parentWidget()->width() - width() - bar_margin), bar_margin);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        if (key->key() == Qt::Key_Escape) {
            command(find_bar_closed_command);
            return true;
        }
        // Shift+Enter is consumed here because returnPressed ignores Shift and would search
        // forward. Plain Enter passes on to it.
        if (key->key() == Qt::Key_F3 ||
            (shift && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))) {
            command(shift ? find_bar_previous_command : find_bar_next_command);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void FindBar::command(WORD id) {
    const HWND handle = window_;
    const std::string utf8 = field_->text().toStdString();
    // Runs later, when the window may be gone. The text goes first, so the command acts on what
    // the field held when it was given.
    host_.post([handle, utf8, id] {
        if (!find_window(handle)) return;
        find_bar_typed(handle, utf8);
        menu_command(handle, id);
    });
}

}  // namespace platform
