#include "platform/qt/instance_channel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/kernel.h"
#include "platform/qt/qt_host.h"
#include "platform/user.h"

namespace platform {

namespace {

constexpr int connect_timeout_ms = 500;
constexpr int answer_timeout_ms = 5000;
constexpr int length_bytes = 4;
constexpr std::uint32_t max_message_bytes = 1u << 16;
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

QByteArray framed(const std::string& message) {
    QByteArray bytes;
    const auto length = static_cast<std::uint32_t>(message.size());
    for (int shift = 8 * (length_bytes - 1); shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((length >> shift) & 0xFF));
    bytes.append(message.data(), static_cast<qsizetype>(message.size()));
    return bytes;
}

// Hands the message to the window as a global memory block for the length of
// one SendMessage.
bool deliver(const std::string& window_class, const QByteArray& message) {
    const HWND window = FindWindow(window_class.c_str());
    if (window == 0 || QtHost::modal_open()) return false;
    const HGLOBAL block =
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(message.size() + 1));
    if (block == 0) return false;
    if (void* bytes = GlobalLock(block)) {
        std::memcpy(bytes, message.constData(), static_cast<std::size_t>(message.size()));
        GlobalUnlock(block);
    }
    const LRESULT answer = SendMessage(window, WM_COPYDATA, 0, static_cast<LPARAM>(block));
    GlobalFree(block);
    return answer != 0;
}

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
    if (path.empty() || message.size() > max_message_bytes) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(connect_timeout_ms)) return false;
    socket.write(framed(message));
    // Whatever write() could not send at once goes while the answer is awaited.
    socket.flush();
    while (socket.bytesAvailable() == 0)
        if (!socket.waitForReadyRead(answer_timeout_ms)) return false;
    char answer = refused;
    return socket.read(&answer, 1) == 1 && answer == taken;
}

InstanceChannel::InstanceChannel(QtHost& host, std::string window_class)
    : host_(host), window_class_(std::move(window_class)) {
    const std::string path = instance_channel_path();
    if (path.empty()) return;
    const QString name = QString::fromStdString(path);
    {
        // A viewer that answers keeps its socket; a socket nobody answers is left over.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(connect_timeout_ms)) return;
    }
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        delete server_;
        server_ = nullptr;
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::accept);
}

InstanceChannel::~InstanceChannel() {
    if (server_ != nullptr) server_->close();
}

bool InstanceChannel::listening() const {
    return server_ != nullptr;
}

void InstanceChannel::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() < length_bytes) return;
            std::uint32_t length = 0;
            for (int i = 0; i < length_bytes; ++i)
                length = (length << 8) | static_cast<std::uint8_t>((*buffer)[i]);
            if (length > max_message_bytes) {
                socket->disconnectFromServer();
                return;
            }
            if (buffer->size() < length_bytes + static_cast<qsizetype>(length)) return;
            const QByteArray message = buffer->mid(length_bytes, length);
            buffer->clear();
            // The window is reached when the program next waits for input.
            QPointer<QLocalSocket> reply(socket);
            const std::string window_class = window_class_;
            host_.post([reply, message, window_class] {
                const bool answer = deliver(window_class, message);
                if (!reply) return;
                reply->write(answer ? &taken : &refused, 1);
                reply->flush();
            });
        });
    }
}

}  // namespace platform
