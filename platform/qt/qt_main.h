// The Qt application that the window host needs: made, named and torn down
// here, so that programs above the platform include no Qt header.
#pragma once

#include <functional>

namespace platform {

// Makes the QApplication, installs a QtHost, runs `program` under it and
// returns its result; the host is uninstalled before the application ends.
int run_in_qt_host(int argc, char** argv, const std::function<int()>& program);

}  // namespace platform
