// Platform dialogs built as Qt dialogs from their templates.
#include "platform/qt/dialog_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/qt_host.h"

namespace platform {

namespace {

// Turns a Dialog template into a modal Qt dialog and carries state in both directions. The
// constructor runs build, which creates the widgets, and then show_state, which copies texts,
// entries, selections and focus from a Dialog into them and can be called again for later changes.
// User input travels the other way as lambdas posted to the host; they carry the dialog's handle,
// look the Dialog up when they run and do nothing if it is gone. The count in typing_in_flight_
// joins the two directions, so that a refresh does not overwrite text whose delivery is still
// queued.
QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

// Decides three things at once: who gets a place in the tab order, who can be a label's buddy, and
// who is offered the first focus in show_state. A new focusable kind has to be added here.
bool takes_focus(const Control& control) {
    return control.kind == ControlKind::Edit || control.kind == ControlKind::ListBox ||
           control.kind == ControlKind::PushButton || control.kind == ControlKind::DefPushButton;
}

}  // namespace

// The order matters: the base units are set before build, because to_pixels scales by them, and
// build comes before show_state, which needs the widgets to exist.
DialogWindow::DialogWindow(QtHost& host, const Dialog& dialog, QWidget* owner_client)
    : QDialog(owner_client ? owner_client->window() : nullptr),
      host_(host),
      handle_(dialog.handle) {
    // The base units: the average width of the letters (rounded as the
    // platform always did) and the height of a line of the dialog's font.
    const QFontMetrics metrics(font());
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // There are 52 letters, so dividing by 26 gives twice the average width, and adding 1 before
    // halving rounds a half up. A total of 338 pixels gives 13, then 14 / 2 = 7 for an average of
    // 6.5. The lower bound of 1 keeps controls from collapsing to no width.
    unit_x_ = std::max(1, (letters / 26 + 1) / 2);
    unit_y_ = std::max(1, metrics.height());
    setWindowModality(Qt::ApplicationModal);
    build(dialog);
    const QPoint size = to_pixels(dialog.layout.width, dialog.layout.height);
    setFixedSize(size.x(), size.y());
    // Template positions count from the owner's client area.
    const QPoint at = to_pixels(dialog.layout.x, dialog.layout.y);
    // Without an owner the dialog is not moved, and its place is left to Qt and the window system.
    if (owner_client) move(owner_client->mapToGlobal(at));
    show_state(dialog);
}

QPoint DialogWindow::to_pixels(int x, int y) const {
    // Multiplying before dividing loses the fraction only once: with unit_x_ at 7, 10 units give
    // 70 / 4 = 17 pixels, where 10 / 4 * 7 would give 14.
    return QPoint(x * unit_x_ / 4, y * unit_y_ / 8);
}

// Controls with id -1 are not in the map and cannot be found here. If two controls share an id,
// the later one in the template is found.
QWidget* DialogWindow::control(std::int16_t id) const {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// Creates one widget per control with its geometry, focus policy and signals, but sets no text or
// entries; show_control fills those in.
void DialogWindow::build(const Dialog& dialog) {
    QWidget* previous_in_tab_order = nullptr;
    std::vector<QLabel*> labels_waiting_for_buddy;  // a mnemonic moves to the next control
    for (const Control& c : dialog.controls) {
        QWidget* widget = nullptr;
        const std::int16_t id = c.id;
        switch (c.kind) {
            case ControlKind::Static:
            case ControlKind::StaticCentred: {
                auto* label = new QLabel(this);
                // Without this QLabel would guess the format, and a text that looks like markup
                // would be rendered instead of shown as written.
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(
                    (c.kind == ControlKind::StaticCentred ? Qt::AlignHCenter : Qt::AlignLeft) |
                    Qt::AlignTop);
                label->setWordWrap(c.height >= 16);  // room for two lines or more
                if (c.text.find('&') != std::string::npos)
                    labels_waiting_for_buddy.push_back(label);
                widget = label;
                break;
            }
            case ControlKind::Edit: {
                auto* edit = new QLineEdit(this);
                // textEdited fires for the user's edits but not for setText, so text written by
                // show_control is not sent back to the platform.
                connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                    const HWND handle = handle_;
                    const std::string typed = text.toStdString();
                    // Raised here and lowered when the posted lambda runs, just before the text is
                    // handed over. The QPointer is needed because this window may be destroyed in
                    // between; the text is then still offered to the Dialog by handle.
                    ++typing_in_flight_[id];
                    QPointer<DialogWindow> self(this);
                    host_.post([self, handle, id, typed] {
                        if (self) --self->typing_in_flight_[id];
                        if (Dialog* d = find_dialog_state(handle)) dialog_set_text(*d, id, typed);
                    });
                });
                widget = edit;
                break;
            }
            case ControlKind::ListBox: {
                auto* list = new QListWidget(this);
                list->setSelectionMode(QAbstractItemView::SingleSelection);
                // Mouse events arrive at the viewport and key events at the list itself, so both
                // are watched, and both map to the same id for eventFilter.
                list->installEventFilter(this);
                list->viewport()->installEventFilter(this);
                list_of_viewport_[list->viewport()] = id;
                list_of_viewport_[list] = id;
                widget = list;
                break;
            }
            case ControlKind::PushButton:
            case ControlKind::DefPushButton: {
                auto* button = new QPushButton(this);
                // Enter is the platform's business (the default push button's
                // command), not Qt's.
                button->setAutoDefault(false);
                button->setDefault(c.kind == ControlKind::DefPushButton);
                connect(button, &QPushButton::clicked, this, [this, id] { post_command(id); });
                widget = button;
                break;
            }
        }
        const QPoint at = to_pixels(c.x, c.y);
        const QPoint size = to_pixels(c.width, c.height);
        widget->setGeometry(at.x(), at.y(), size.x(), size.y());
        if (takes_focus(c)) {
            widget->setFocusPolicy(Qt::StrongFocus);
            // Every label with a mnemonic seen since the last focusable control gets this widget.
            // Labels after the last focusable control keep no buddy, and show_control then strips
            // their '&'.
            for (QLabel* label : labels_waiting_for_buddy) label->setBuddy(widget);
            labels_waiting_for_buddy.clear();
            if (previous_in_tab_order) setTabOrder(previous_in_tab_order, widget);
            previous_in_tab_order = widget;
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
        // Several controls may carry -1, so they get no entry by id. They still go into widgets_,
        // whose positions must match the template's controls for show_state.
        if (id != -1) controls_[id] = widget;
        widgets_.push_back(widget);
    }
}

void DialogWindow::show_state(const Dialog& dialog) {
    // Controls are never added or removed: the widgets are in template order.
    const std::size_t count = std::min(widgets_.size(), dialog.controls.size());
    for (std::size_t i = 0; i < count; ++i) show_control(widgets_[i], dialog.controls[i]);
    std::int16_t focus = dialog.focus;
    if (focus == 0) {
        // No focus set by the program: the first control that takes it.
        for (const Control& c : dialog.controls) {
            if (takes_focus(c) && c.id != -1) {
                focus = c.id;
                break;
            }
        }
    }
    QWidget* focused = control(focus);
    // Focus moves only when the wanted control differs from the one last set here. If the
    // program's focus stays at 5 and the user has tabbed to 6, a refresh leaves the user at 6.
    if (focused && focus != shown_focus_) {
        shown_focus_ = focus;
        focused->setFocus(Qt::OtherFocusReason);
    }
}

// Chooses by the widget's Qt class and writes text and entries only where they differ from what is
// shown, so repeated refreshes disturb little.
void DialogWindow::show_control(QWidget* widget, const Control& c) {
    const QString text = text_of(c.text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // A label with a buddy shows its mnemonic; the others show plain text.
        const QString shown = label->buddy() ? text : QString(text).remove(QLatin1Char('&'));
        if (label->text() != shown) label->setText(shown);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // The program's new text is selected as the program asks (EM_SETSEL);
        // typing leaves the selection to the user.
        bool changed = false;
        // If the user types "a" and then "ab", the Dialog holds "a" after the first delivery while
        // the field shows "ab". The count is still 1, which stops the older text from replacing
        // the newer one.
        if (edit->text() != text && typing_in_flight_[c.id] == 0) {
            edit->setText(text);
            changed = true;
        }
        const std::pair<int, int> selection{c.select_start, c.select_end};
        if (changed || shown_selection_[c.id] != selection) {
            // The range is remembered as asked for, before clamping, so that the same request
            // compares equal at the next refresh and the user's own cursor is left alone.
            shown_selection_[c.id] = selection;
            const int length = static_cast<int>(edit->text().size());
            const int start = std::clamp(c.select_start, 0, length);
            // With 5 characters, a request for 0 to 100 selects 0 to 5. An end before the start,
            // such as -1, becomes the start, and only the cursor is placed.
            const int end = std::clamp(c.select_end, start, length);
            if (end > start) {
                edit->setSelection(start, end - start);
            } else {
                edit->setCursorPosition(start);
            }
        }
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        QStringList entries;
        for (const std::string& item : c.items) entries << text_of(item);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        // Keeps the list from emitting currentRowChanged and its other signals while the program's
        // state is being shown.
        const QSignalBlocker quiet(list);
        // Refilling only on a difference matters because clear() also drops the current row and
        // the scroll position.
        if (entries != shown) {
            list->clear();
            list->addItems(entries);
        }
        // A selection outside the entries, such as -1, leaves no entry highlighted.
        if (c.selection >= 0 && c.selection < list->count()) {
            list->setCurrentRow(c.selection);
        } else {
            list->clearSelection();
        }
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (button->text() != text) button->setText(text);
    }
}

// Enter and Escape are not passed to QDialog, whose own handling would click a default button or
// close the dialog before the platform had decided.
void DialogWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A push button with the focus is the default one while it has it.
            for (const auto& [id, widget] : controls_) {
                // The map is searched by widget to get the id back. A focused button with id -1 is
                // not in it, so Enter there goes out as VK_RETURN.
                if (widget == focusWidget() && qobject_cast<QPushButton*>(widget)) {
                    post_command(id);
                    return;
                }
            }
            post_key(VK_RETURN);
            return;
        case Qt::Key_Escape:
            post_key(VK_ESCAPE);
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The close button means what Escape means; the procedure decides.
    event->ignore();
    post_key(VK_ESCAPE);
}

// Mouse presses return false, so QListWidget still handles them while the choice is posted. Keys
// that list_key handles return true, which keeps QListWidget from moving the row a second time.
bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    auto found = list_of_viewport_.find(watched);
    if (found == list_of_viewport_.end()) return QDialog::eventFilter(watched, event);
    const std::int16_t id = found->second;
    auto* list = qobject_cast<QListWidget*>(control(id));
    if (!list) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (watched != list->viewport() || mouse->button() != Qt::LeftButton) return false;
            const int row = list->row(list->itemAt(mouse->position().toPoint()));
            // A click below the last entry hits no item, giving row -1 and no post. A double click
            // posts twice: first a plain selection from its first press, then one with the flag
            // set.
            if (row >= 0) post_select(id, row, event->type() == QEvent::MouseButtonDblClick);
            return false;
        }
        case QEvent::KeyPress:
            return watched == list && list_key(list, id, static_cast<QKeyEvent*>(event));
        default:
            return false;
    }
}

// Returns true when the key is used up. Enter, Escape and space give false and go on to the normal
// Qt handling.
bool DialogWindow::list_key(QListWidget* list, std::int16_t id, QKeyEvent* event) {
    const int count = list->count();
    // Beyond having nothing to pick, an empty list would make the search below divide by zero.
    if (count == 0) return false;
    const int current = std::max(list->currentRow(), -1);
    // A page is one row less than fits, so one entry stays in view: 100 pixels with rows of 20
    // give 5 - 1 = 4. The inner bound prevents division by zero, the outer one makes sure the key
    // moves at least one row.
    const int page =
        std::max(1, list->viewport()->height() / std::max(1, list->sizeHintForRow(0)) - 1);
    int target = -1;
    switch (event->key()) {
        case Qt::Key_Up:
            target = std::max(current - 1, 0);
            break;
        case Qt::Key_Down:
            target = std::min(current + 1, count - 1);
            break;
        case Qt::Key_PageUp:
            target = std::max(current - page, 0);
            break;
        case Qt::Key_PageDown:
            target = std::min(current + page, count - 1);
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = count - 1;
            break;
        default: {
            // A letter picks the next entry that starts with it.
            const QString typed = event->text();
            if (typed.size() != 1 || !typed[0].isPrint() || typed[0].isSpace()) return false;
            // Starts after the current row and wraps, testing the current row last: from row 3 of
            // 5 the order is 4, 0, 1, 2, 3. With no current row (-1) it begins at 0.
            for (int step = 1; step <= count; ++step) {
                const int row = (current + step) % count;
                if (list->item(row)->text().startsWith(typed, Qt::CaseInsensitive)) {
                    target = row;
                    break;
                }
            }
            // A letter without a match is still used up, so QListWidget's own keyboard search does
            // not run.
            if (target < 0) return true;
        }
    }
    // At an end of the list, such as Up on row 0, nothing is posted. Otherwise the row moves at
    // once, so that the next key counts from it even if this post has not run yet.
    if (target != current) {
        const QSignalBlocker quiet(list);
        list->setCurrentRow(target);
        post_select(id, target, false);
    }
    return true;
}

// The lambda holds the handle and not this window, so it can run after the window is destroyed.
// post_command and post_select work the same way.
void DialogWindow::post_key(WORD key) {
    const HWND handle = handle_;
    host_.post([handle, key] {
        if (Dialog* d = find_dialog_state(handle)) dialog_key(*d, key);
    });
}

void DialogWindow::post_command(std::int16_t id) {
    const HWND handle = handle_;
    host_.post([handle, id] {
        if (Dialog* d = find_dialog_state(handle)) dialog_command(*d, id);
    });
}

void DialogWindow::post_select(std::int16_t id, int index, bool double_click) {
    const HWND handle = handle_;
    host_.post([handle, id, index, double_click] {
        if (Dialog* d = find_dialog_state(handle)) dialog_list_select(*d, id, index, double_click);
    });
}

}  // namespace platform
