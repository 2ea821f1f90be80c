// One scroll bar of a window, shown from its state and worked by the user.
#include "platform/qt/scroll_bar_input.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/qt_host.h"

namespace platform {

ScrollBarInput::ScrollBarInput(QtHost& host, HWND window, std::int16_t bar, QScrollBar* widget)
    : QObject(widget), host_(host), window_(window), bar_(bar), widget_(widget) {
    widget_->setFocusPolicy(Qt::NoFocus);
    widget_->setTracking(false);  // a drag moves the slider position, not the value
    widget_->setSingleStep(1);
    widget_->installEventFilter(this);
    connect(widget_, &QScrollBar::actionTriggered, this, [this](int a) { action(a); });
    connect(widget_, &QScrollBar::sliderMoved, this, [this](int position) {
        if (QtHost::modal_open()) return;
        const HWND window = window_;
        const std::int16_t bar = bar_;
        const auto pos = static_cast<std::int16_t>(position);
        host_.post([window, bar, pos] { scroll_thumb(window, bar, pos, false); });
    });
    connect(widget_, &QScrollBar::sliderReleased, this, [this] {
        if (QtHost::modal_open()) return;
        const HWND window = window_;
        const std::int16_t bar = bar_;
        const auto pos = static_cast<std::int16_t>(widget_->sliderPosition());
        host_.post([window, bar, pos] { scroll_thumb(window, bar, pos, true); });
    });
}

void ScrollBarInput::show_state(const ScrollBarState& state) {
    const int min = std::min(state.min, state.max);
    const int max = std::max(state.min, state.max);
    widget_->setRange(min, max);
    // The thumb's length follows the page step; a tenth of the range keeps it
    // easy to grab on either bar.
    widget_->setPageStep(std::max(1, (max - min) / 10));
    // A thumb being dragged stays under the pointer until it is dropped.
    if (!widget_->isSliderDown()) widget_->setValue(state.pos);
}

bool ScrollBarInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                double_press_ = event->type() == QEvent::MouseButtonDblClick;
            }
            return false;  // the bar acts on it, and the action says what was hit
        case QEvent::Wheel: {
            const QPoint angle = static_cast<QWheelEvent*>(event)->angleDelta();
            wheel(angle.y() != 0 ? angle.y() : angle.x());
            return true;
        }
        default:
            return false;
    }
}

void ScrollBarInput::wheel(int delta) {
    const int steps = wheel_.add(delta);
    for (int i = 0; i < std::abs(steps); ++i) press(steps > 0 ? SB_LINEUP : SB_LINEDOWN, false);
}

void ScrollBarInput::action(int slider_action) {
    // Cancel the move Qt is about to make: the program positions the thumb.
    widget_->setSliderPosition(widget_->value());
    switch (slider_action) {
        case QAbstractSlider::SliderSingleStepSub:
            press(SB_LINEUP, double_press_);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            press(SB_LINEDOWN, double_press_);
            break;
        case QAbstractSlider::SliderPageStepSub:
            press(SB_PAGEUP, double_press_);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            press(SB_PAGEDOWN, double_press_);
            break;
        default:
            break;  // thumb moves come as sliderMoved / sliderReleased
    }
}

void ScrollBarInput::press(WORD code, bool double_click) {
    // A box or dialog is modal: a button held when it opened must not keep
    // scrolling the window behind it.
    if (QtHost::modal_open()) return;
    const HWND window = window_;
    const std::int16_t bar = bar_;
    host_.post(
        [window, bar, code, double_click] { scroll_press(window, bar, code, double_click); });
}

}  // namespace platform
