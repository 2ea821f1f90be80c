// A window's client area: shows the platform's client surface as it stands and
// passes keys, wheel turns and size changes on.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/types.h"

namespace platform {

class QtHost;
class Surface;
class ScrollBarInput;

class ClientView : public QWidget {
public:
    ClientView(QtHost& host, HWND window, QWidget* parent);
    void set_wheel_targets(ScrollBarInput* vertical, ScrollBarInput* horizontal);
    // The client area in device pixels: the size of the framebuffer it shows.
    QSize device_size() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;  // Tab is a key like any other
    // Nothing in the client shows the focus: gaining or losing it repaints nothing.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPoint device_pixel(const QPointF& at) const;
    // Rows `first`..`last` of the surface in 32 bits, into shown_.
    void convert_rows(const Surface& surface, int first, int last);
    void post_button(UINT message, const QPointF& at, bool control = false);

    QtHost& host_;
    HWND window_;
    ScrollBarInput* vertical_ = nullptr;
    ScrollBarInput* horizontal_ = nullptr;
    bool cursor_message_posted_ = false;
    QPoint pointer_;  // where the pointer last moved to, in device pixels
    QImage shown_;    // the surface's rows as last converted for a paint
};

}  // namespace platform
