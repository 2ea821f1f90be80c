#include "platform/qt/instance_channel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdlib>
#include <cstring>

#include "platform/kernel.h"
#include "platform/qt/qt_host.h"
#include "platform/socket/channel_frames.h"
#include "platform/user.h"

namespace platform {

namespace {

constexpr int connect_timeout_ms = 500;
constexpr int answer_timeout_ms = 5000;
constexpr int no_wait_ms = 0;
constexpr char taken = '1';
constexpr char refused = '0';
constexpr mode_t owner_only = 0700;

// A folder of this user's own that nobody else may enter, or false.
bool private_folder(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (::mkdir(path.c_str(), owner_only) != 0) return false;
        if (::lstat(path.c_str(), &info) != 0) return false;
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// Hands the message to the window as a global memory block for the length of
// one SendMessage.
bool deliver(const std::string& window_class, const std::string& message) {
    const HWND window = FindWindow(window_class.c_str());
    if (window == 0 || QtHost::modal_open()) return false;
    const HGLOBAL block =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(message.size() + 1));
    if (block == 0) return false;
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, message.data(), message.size());
        GlobalUnlock(block);
    }
    const LRESULT answer = SendMessage(window, WM_COPYDATA, 0, static_cast<LPARAM>(block));
    GlobalFree(block);
    return answer != 0;
}

// One connection of a sender: it reads framed messages as they arrive and
// answers each once the window has seen it. It goes when the sender closes,
// the connection breaks, a frame announces more than a message may hold, or
// no whole message comes for a while when no answer is due (bytes trickled
// in one by one do not keep it).
class Sender : public QObject {
public:
    Sender(QObject* parent, QtHost& host, std::string window_class, UnixSocket socket)
        : QObject(parent),
          host_(host),
          window_class_(std::move(window_class)),
          socket_(std::move(socket)),
          readable_(new QSocketNotifier(static_cast<qintptr>(socket_.descriptor()),
                                        QSocketNotifier::Read, this)),
          idle_(new QTimer(this)) {
        connect(readable_, &QSocketNotifier::activated, this, &Sender::read);
        idle_->setSingleShot(true);
        idle_->setInterval(channel_idle_ms);
        connect(idle_, &QTimer::timeout, this, &Sender::idle_out);
        idle_->start();
    }

private:
    void read() {
        if (!socket_.receive_available(buffer_)) return close();
        for (;;) {
            std::string message;
            switch (take_frame(buffer_, message)) {
                case FrameRead::incomplete:
                    return;
                case FrameRead::too_long:
                    return close();
                case FrameRead::taken:
                    post(std::move(message));
                    break;
            }
        }
    }

    // The window is reached when the program next waits for input.
    void post(std::string message) {
        QPointer<Sender> reply(this);
        ++answers_due_;
        idle_->start();
        host_.post([reply, message = std::move(message), window_class = window_class_] {
            const bool answer = deliver(window_class, message);
            if (!reply) return;
            // A sender that reads no answers loses them rather than hold up the window.
            reply->socket_.send_all(answer ? &taken : &refused, 1, no_wait_ms);
            --reply->answers_due_;
            reply->idle_->start();
        });
    }

    // The window may take its time over a message; the sender waits for it.
    void idle_out() {
        if (answers_due_ > 0) return idle_->start();
        close();
    }

    void close() {
        readable_->setEnabled(false);
        deleteLater();
    }

    QtHost& host_;
    std::string window_class_;
    UnixSocket socket_;
    QSocketNotifier* readable_;
    QTimer* idle_;
    int answers_due_ = 0;
    std::string buffer_;
};

}  // namespace

std::string instance_channel_path() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string folder;
    if (runtime != nullptr && runtime[0] == '/')
        folder = std::string(runtime) + "/foliovue";
    else
        folder = "/tmp/foliovue-" + std::to_string(::getuid());
    if (!private_folder(folder)) return {};
    return folder + "/viewer";
}

bool hand_over(const std::string& message) {
    const std::string path = instance_channel_path();
    if (path.empty() || message.size() > max_frame_bytes) return false;
    const UnixSocket socket = UnixSocket::connect_to(path, connect_timeout_ms);
    if (!socket.valid()) return false;
    const std::string bytes = framed(message);
    char answer = refused;
    return socket.send_all(bytes.data(), bytes.size(), answer_timeout_ms) &&
           socket.receive_byte(answer, answer_timeout_ms) && answer == taken;
}

InstanceChannel::InstanceChannel(QtHost& host, std::string window_class)
    : host_(host), window_class_(std::move(window_class)) {
    const std::string path = instance_channel_path();
    if (path.empty()) return;
    // A viewer that answers keeps its socket; a socket nobody answers is left over.
    if (UnixSocket::connect_to(path, connect_timeout_ms).valid()) return;
    server_ = UnixSocket::listen_at(path);
    if (!server_.valid()) return;
    path_ = path;
    incoming_ = new QSocketNotifier(static_cast<qintptr>(server_.descriptor()),
                                    QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, &InstanceChannel::accept);
}

InstanceChannel::~InstanceChannel() {
    if (!listening()) return;
    // The notifier and the senders go before their descriptors close.
    delete incoming_;
    incoming_ = nullptr;
    qDeleteAll(children());
    ::unlink(path_.c_str());
}

bool InstanceChannel::listening() const {
    return server_.valid();
}

void InstanceChannel::accept() {
    while (senders_ < channel_max_senders) {
        UnixSocket socket = server_.accept_next();
        if (!socket.valid()) return;
        auto* sender = new Sender(this, host_, window_class_, std::move(socket));
        ++senders_;
        connect(sender, &QObject::destroyed, this, &InstanceChannel::sender_gone);
    }
    // The rest wait in the socket's queue until a sender goes.
    incoming_->setEnabled(false);
}

void InstanceChannel::sender_gone() {
    --senders_;
    if (incoming_ != nullptr) incoming_->setEnabled(true);
}

}  // namespace platform
