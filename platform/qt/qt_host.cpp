#include "platform/qt/qt_host.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace platform {

QtHost::QtHost() = default;
QtHost::~QtHost() = default;

void QtHost::wait_for_input(int /*timeout_ms*/) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtHost::box_opened(MessageBoxState& box) { answer_box(box, IDOK); }

void QtHost::dialog_opened(Dialog& dialog) { dialog_key(dialog, VK_ESCAPE); }

}  // namespace platform
