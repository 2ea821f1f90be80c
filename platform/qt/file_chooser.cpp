// File > Open through the desktop's file chooser: Qt's dialog, which is the
// desktop's own (a portal, GTK or KDE) where the platform theme offers one.
#include <QFile>
#include <QFileDialog>

#include "platform/qt/qt_host.h"

namespace platform {

bool QtHost::choose_file_to_open(HWND owner, const std::string& folder, std::string& path) {
    stop_scroll_repeat();
    const QString chosen = QFileDialog::getOpenFileName(
        owner_widget(owner), QStringLiteral("Open"), QFile::decodeName(folder.c_str()),
        QStringLiteral("DVI files (*.dvi);;All files (*)"));
    give_keys_back(owner);
    path = chosen.isEmpty() ? std::string() : QFile::encodeName(chosen).toStdString();
    return true;
}

}  // namespace platform
