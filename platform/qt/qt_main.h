// The Qt application that the window host needs: made, named and torn down
// here, so that programs above the platform include no Qt header.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Makes the QApplication, installs a QtHost, runs `program` under it and
// returns its result; the host is uninstalled before the application ends.
// With a `channel_class`, the run listens for messages from later starts of
// the program (instance_channel.h) for the first window of that class; a
// `hand_over_message` is first offered to a run already listening, and when
// that one takes it, `program` does not run and the result is 0.
int run_in_qt_host(int argc, char** argv, const std::function<int()>& program,
                   const char* channel_class = nullptr, const std::string& hand_over_message = {});

}  // namespace platform
