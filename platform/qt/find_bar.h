// The find bar of a main window: a text field, Next and Previous buttons, a
// status text and a close button, floating over the top right corner of the
// client area so that the page keeps its size and place. Enter finds the
// next match, Shift+Enter the previous one, F3 and Shift+F3 likewise, Escape
// closes the bar.
#pragma once

#include <QFrame>

#include "platform/host.h"

class QLabel;
class QLineEdit;

namespace platform {

class QtHost;

class FindBar : public QFrame {
public:
    FindBar(QtHost& host, HWND window, QWidget* parent);

    void show_state(const FindBarState& state);
    QLineEdit* field() const { return field_; }
    QLabel* status() const { return status_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void command(WORD id);
    void place();

    QtHost& host_;
    HWND window_;
    QLineEdit* field_;
    QLabel* status_;
};

}  // namespace platform
