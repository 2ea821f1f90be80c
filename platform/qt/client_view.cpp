// The client area widget: the surface painted as it stands (its exposed rows
// converted to 32 bits), input passed on.
#include "platform/qt/client_view.h"

#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/gdi.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/screen_room.h"
#include "platform/qt/scroll_bar_input.h"
#include "platform/user.h"

namespace platform {

namespace {

QColor colour_of(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

ClientView::ClientView(QtHost& host, HWND window, QWidget* parent)
    : QWidget(parent), host_(host), window_(window) {
    // Every pixel comes from the framebuffer: nothing for Qt to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void ClientView::set_wheel_targets(ScrollBarInput* vertical, ScrollBarInput* horizontal) {
    vertical_ = vertical;
    horizontal_ = horizontal;
}

QSize ClientView::device_size() const {
    const double ratio = devicePixelRatioF();
    return QSize(static_cast<int>(std::lround(width() * ratio)),
                 static_cast<int>(std::lround(height() * ratio)));
}

void ClientView::convert_rows(const Surface& surface, int first, int last) {
    if (shown_.width() != surface.width || shown_.height() != surface.height)
        shown_ = QImage(surface.width, surface.height, QImage::Format_RGB32);
    for (int y = first; y <= last; ++y)
        surface.convert_row(y, reinterpret_cast<std::uint32_t*>(shown_.scanLine(y)));
}

void ClientView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The framebuffer has one pixel per device pixel: painted in device
    // coordinates, it is shown exactly as drawn, never scaled.
    const double ratio = devicePixelRatioF();
    painter.scale(1.0 / ratio, 1.0 / ratio);
    const QSize room = device_size();
    const Window* window = find_window(window_);
    int shown_width = 0, shown_height = 0;
    if (window && window->client.width > 0 && window->client.height > 0) {
        const Surface& surface = window->client;
        // Only the rows the paint exposes are converted, from the surface as
        // the program last drew it.
        const QRect exposed = event->rect();
        const int first = std::max(0, static_cast<int>(std::floor(exposed.top() * ratio)));
        const int last = std::min(surface.height - 1,
                                  static_cast<int>(std::ceil((exposed.bottom() + 1) * ratio)) - 1);
        if (first <= last) convert_rows(surface, first, last);
        painter.drawImage(QPoint(0, 0), shown_);
        shown_width = surface.width;
        shown_height = surface.height;
        // A passing highlight lies over the pixels, which stay as drawn.
        const QColor mark(255, 160, 0, 96);
        for (const RECT& r : window->highlight)
            painter.fillRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)), mark);
    }
    // Between a resize and the program's next paint the buffer may be smaller.
    const QColor background = colour_of(GetSysColor(COLOR_WINDOW));
    if (shown_width < room.width()) {
        painter.fillRect(shown_width, 0, room.width() - shown_width, room.height(), background);
    }
    if (shown_height < room.height()) {
        painter.fillRect(0, shown_height, shown_width, room.height() - shown_height, background);
    }
}

void ClientView::resizeEvent(QResizeEvent*) {
    const Window* window = find_window(window_);
    // A window larger than the screens (a window system allows 32767 x 32767)
    // gets a surface no larger than they are; the rest is painted as
    // background.
    QSize size = device_size();
    const QSize room = desktop_device_size();
    if (!room.isEmpty()) size = size.boundedTo(room);
    if (!window || (window->client.width == size.width() && window->client.height == size.height()))
        return;
    const HWND handle = window_;
    const int w = size.width(), h = size.height();
    host_.post([handle, w, h] {
        const Window* now = find_window(handle);
        if (now && (now->client.width != w || now->client.height != h)) {
            resize_client(handle, w, h);
        }
    });
}

void ClientView::keyPressEvent(QKeyEvent* event) {
    const WORD key = virtual_key(event->key());
    if (key == 0 || QtHost::modal_open()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool shift = (event->modifiers() & Qt::ShiftModifier) || event->key() == Qt::Key_Backtab;
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    const HWND handle = window_;
    host_.post([handle, key, shift, control, alt] {
        if (!find_window(handle)) return;
        if (alt)
            alt_key_down(handle, key, shift);
        else
            key_down(handle, key, shift, control);
    });
}

void ClientView::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    // With Ctrl the wheel is the program's own (WM_MOUSEWHEEL), not a scroll.
    if (event->modifiers() & Qt::ControlModifier) {
        const int turn = std::clamp(angle.y() != 0 ? angle.y() : angle.x(), -32767, 32767);
        const HWND handle = window_;
        if (turn != 0 && !QtHost::modal_open()) {
            host_.post([handle, turn] {
                if (find_window(handle)) {
                    wheel_turn(handle, static_cast<std::int16_t>(turn), MK_CONTROL);
                }
            });
        }
        event->accept();
        return;
    }
    // A sideways turn, or Shift with the wheel, scrolls across the page.
    const bool across = angle.x() != 0 || (event->modifiers() & Qt::ShiftModifier);
    ScrollBarInput* target = across ? horizontal_ : vertical_;
    if (target) target->wheel(angle.x() != 0 ? angle.x() : angle.y());
    event->accept();
}

// The client surface has one pixel per device pixel.
QPoint ClientView::device_pixel(const QPointF& at) const {
    const double ratio = devicePixelRatioF();
    return {static_cast<int>(std::floor(at.x() * ratio)),
            static_cast<int>(std::floor(at.y() * ratio))};
}

void ClientView::post_button(UINT message, const QPointF& at, bool control) {
    if (QtHost::modal_open()) return;
    const HWND handle = window_;
    const QPoint pixel = device_pixel(at);
    const int x = pixel.x(), y = pixel.y();
    host_.post([handle, message, x, y, control] {
        if (find_window(handle)) mouse_input(handle, message, x, y, control);
    });
}

void ClientView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        if (QtHost::modal_open()) return;
        const HWND handle = window_;
        const WORD button = event->button() == Qt::BackButton ? XBUTTON1 : XBUTTON2;
        host_.post([handle, button] {
            if (find_window(handle)) side_button(handle, button);
        });
        return;
    }
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus();
    post_button(WM_LBUTTONDOWN, event->position(), (event->modifiers() & Qt::ControlModifier) != 0);
}

// Qt reports the second press of a double click (and of a triple one) as a
// double click; the program counts the presses itself.
void ClientView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void ClientView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    post_button(WM_LBUTTONUP, event->position());
}

void ClientView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) post_button(WM_MOUSEMOVE, event->position());
    // The pointer moving over the window tells the program where it is and
    // asks which cursor to show (the hourglass while it is busy, a hand over
    // a link); one request at a time is enough, at the latest position.
    QWidget::mouseMoveEvent(event);
    pointer_ = device_pixel(event->position());
    if (cursor_message_posted_ || QtHost::modal_open()) return;
    cursor_message_posted_ = true;
    const HWND handle = window_;
    QPointer<ClientView> self(this);
    host_.post([self, handle] {
        if (!self) return;
        self->cursor_message_posted_ = false;
        if (find_window(handle)) {
            mouse_move(handle, self->pointer_.x(), self->pointer_.y());
            SendMessage(handle, WM_SETCURSOR, handle, MAKELONG(1, WM_MOUSEMOVE));
        }
    });
}

bool ClientView::focusNextPrevChild(bool) {
    return false;
}

// QWidget's own handlers repaint the whole widget, which for a window just
// shown is a second full paint and flush of the page.
void ClientView::focusInEvent(QFocusEvent* event) {
    event->accept();
}

void ClientView::focusOutEvent(QFocusEvent* event) {
    event->accept();
}

}  // namespace platform
