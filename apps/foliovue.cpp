#include <QApplication>

#include "platform/qt/qt_host.h"
#include "shell/winmain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::QtHost host;
    platform::set_host(&host);
    return foliovue_main("");
}
