#include "services/misc/SocketTransport.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace lumio {

SocketTransport::~SocketTransport() { disconnect(); }

bool SocketTransport::send(const uint8_t* bytes, size_t length) {
    while (length > 0 && descriptor_ >= 0) {
        // MSG_NOSIGNAL: a client that went makes the send fail instead of raising SIGPIPE.
        const ssize_t sent = ::send(descriptor_, bytes, length, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) {
            disconnect();
            return false;
        }
        bytes += sent;
        length -= static_cast<size_t>(sent);
    }
    return length == 0;
}

void SocketTransport::received(const uint8_t* bytes, size_t length) {
    if (listener_ != nullptr) listener_->received(bytes, length);
}

void SocketTransport::disconnect() {
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
}

}  // namespace lumio
