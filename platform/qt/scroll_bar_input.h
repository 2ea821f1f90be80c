// One scroll bar of a window: shows its ScrollBarState and turns presses,
// auto-repeat, thumb drags and wheel turns into scroll_press / scroll_thumb.
// Only SetScrollPos moves the thumb: every move of Qt's own is cancelled.
#pragma once

#include <QObject>

#include "platform/host.h"
#include "platform/qt/wheel_steps.h"

class QScrollBar;

namespace platform {

class QtHost;

class ScrollBarInput : public QObject {
public:
    ScrollBarInput(QtHost& host, HWND window, std::int16_t bar, QScrollBar* widget);

    void show_state(const ScrollBarState& state);
    // A wheel turn over the window or the bar: single-click arrow steps.
    void wheel(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void action(int slider_action);
    void press(WORD code, bool double_click);

    QtHost& host_;
    HWND window_;
    std::int16_t bar_;
    QScrollBar* widget_;
    bool double_press_ = false;  // the button now down came as a double click
    WheelSteps wheel_;
};

}  // namespace platform
