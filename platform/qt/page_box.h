// The page box of a main window, in its status bar: a field with the current
// page and a label with the page count ("3" "/ 41"). Enter in the field sends
// the typed number to the program, Escape gives the keys back to the page.
#pragma once

#include <QWidget>

#include "platform/host.h"

class QLabel;
class QLineEdit;

namespace platform {

class QtHost;

class PageBox : public QWidget {
public:
    PageBox(QtHost& host, HWND window, QWidget* page, QWidget* parent);

    void show_state(const PageBoxState& state, bool focus);
    QLineEdit* field() const { return field_; }
    QLabel* count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QtHost& host_;
    HWND window_;
    QWidget* page_;
    QLineEdit* field_;
    QLabel* count_;
};

}  // namespace platform
