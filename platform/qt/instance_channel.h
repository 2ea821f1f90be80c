// The way from a second start of the viewer to the one already running for
// this user: a Unix socket in a folder that only the user can enter. The
// running viewer listens; a message reaches its window as WM_COPYDATA, and
// the window's answer (nonzero: taken) goes back to the sender.
#pragma once

#include <QObject>
#include <string>

#include "platform/socket/unix_socket.h"

class QSocketNotifier;

namespace platform {

class QtHost;

// The socket's path, or empty when no private folder can be had.
std::string instance_channel_path();

// Sends `message` to the running viewer; true when its window took it.
bool hand_over(const std::string& message);

// A sender that sends no whole message for this long, with no answer of ours
// pending, is dropped; at most this many are served at once, the others waiting in the
// socket's queue until one goes.
constexpr int channel_idle_ms = 3000;
constexpr int channel_max_senders = 8;

class InstanceChannel : public QObject {
public:
    // Listens unless another viewer already does; messages go to the first
    // window of `window_class`.
    InstanceChannel(QtHost& host, std::string window_class);
    ~InstanceChannel() override;
    bool listening() const;

private:
    void accept();
    void sender_gone();

    QtHost& host_;
    std::string window_class_;
    std::string path_;
    UnixSocket server_;
    QSocketNotifier* incoming_ = nullptr;
    int senders_ = 0;
};

}  // namespace platform
