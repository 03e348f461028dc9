/*
 * Opens, adopts, uses and closes one TCP descriptor held in an atomic. connect resolves the host
 * and hands candidates to connectOne, which publishes its new descriptor before connecting so that
 * close on another thread can reach it. closeLock_ makes taking the descriptor out and closing it
 * one step, for close and for a failed attempt alike. The stored addresses are snapshots, whereas
 * the text and port queries ask about the current descriptor each time.
 */
#include "platform/os/TcpSocket.h"

#include "platform/os/ResolvedAddresses.h"
#include "platform/os/SocketDescriptor.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace platform {

namespace {

// How often a connect in progress looks at the abort flag.
constexpr int32_t kConnectPollMillis = 100;

}  // namespace

TcpSocket::~TcpSocket() { close(); }

bool TcpSocket::close() {
    std::lock_guard hold(closeLock_);
    // The exchange leaves -1 behind, so a second close finds nothing to do. Closing the same
    // number twice could hit an unrelated descriptor that had been given that number in between.
    int32_t descriptor = descriptor_.exchange(-1);
    if (descriptor < 0) return true;
    ::shutdown(descriptor, SHUT_RDWR);
    return ::close(descriptor) == 0;
}

bool TcpSocket::connect(std::string_view host, int32_t port, int32_t flags) {
    close();
    remoteAddress_.clear();
    ResolvedAddresses addresses;
    if (resolveHostPort(host, port, 0, addresses, true) != 0) return false;
    for (const addrinfo* candidate = addresses.first(); candidate != nullptr; candidate = candidate->ai_next) {
        if (connectOne(candidate->ai_addr, candidate->ai_addrlen)) {
            if ((flags & kKeepNagle) == 0) (void)setIntOption(descriptor(), IPPROTO_TCP, TCP_NODELAY, 1);
            readLocalAddress();
            remoteAddress_.set(candidate->ai_addr, static_cast<int32_t>(candidate->ai_addrlen));
            return true;
        }
        if (abortRequested()) return false;
    }
    return false;
}

bool TcpSocket::connectTo(const SocketAddress& address) {
    close();
    remoteAddress_.clear();
    if (!address.isValid() || !connectOne(address.record(), static_cast<socklen_t>(address.length()))) return false;
    readLocalAddress();
    return true;
}

bool TcpSocket::connectOne(const sockaddr* address, socklen_t length) {
    int32_t descriptor = createSocket(address->sa_family, SOCK_STREAM, IPPROTO_TCP);
    if (descriptor < 0) return false;
    {
        std::lock_guard hold(closeLock_);
        descriptor_.store(descriptor);
    }
    // Connect without blocking, then wait in short steps: a teardown sets the abort flag and closes.
    bool connected = false;
    if (setDescriptorNonBlocking(descriptor, true)) {
        connected = ::connect(descriptor, address, length) == 0;
        if (!connected && errno == EINPROGRESS) {
            DescriptorWait wait = DescriptorWait::timedOut;
            // Each pass waits at most 100 ms, so an abort is noticed within about that time; a 250
            // ms handshake takes two timed-out passes and is found ready in the third.
            while (!abortRequested() && wait == DescriptorWait::timedOut) {
                wait = waitDescriptor(descriptor, true, kConnectPollMillis);
            }
            // Ready only means that the attempt has finished. SO_ERROR tells how: 0 for connected,
            // ECONNREFUSED for a refusal. The starting -1 cannot pass for success.
            int error = -1;
            socklen_t errorLength = sizeof error;
            connected = !abortRequested() && wait == DescriptorWait::ready &&
                        ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0;
        }
    }
    // The socket is blocking again once connected; a close that came meanwhile makes the attempt fail.
    connected = connected && setDescriptorNonBlocking(descriptor, false) && descriptor_.load() == descriptor;
    if (!connected) {
        std::lock_guard hold(closeLock_);
        // If close already took the descriptor, the field no longer holds this number and it must
        // not be closed again. Both sides check and change the field under closeLock_, so only one
        // of them closes it.
        if (descriptor_.load() == descriptor) {
            descriptor_.store(-1);
            ::close(descriptor);
        }
        return false;
    }
    // An earlier setNonBlocking may have cleared the flag, and read depends on it.
    blocking_ = true;
    return true;
}

void TcpSocket::adopt(int32_t descriptor) {
    close();
    descriptor_.store(descriptor);
    readLocalAddress();
    remoteAddress_.clear();
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &length) == 0) {
        remoteAddress_.set(&peer, static_cast<int32_t>(length));
    }
}

void TcpSocket::readLocalAddress() {
    localAddress_.clear();
    sockaddr_storage local{};
    // Goes in as the room available and comes back as the size written, for example 16 for IPv4
    // and 28 for IPv6.
    socklen_t length = sizeof local;
    if (::getsockname(descriptor(), reinterpret_cast<sockaddr*>(&local), &length) == 0) {
        localAddress_.set(&local, static_cast<int32_t>(length));
    }
}

int32_t TcpSocket::read(void* buffer, int32_t size) {
    if (size < 0) return -1;
    ssize_t count = ::recv(descriptor(), buffer, static_cast<size_t>(size), 0);
    // On a non-blocking socket an empty queue also ends here, with EAGAIN in errno, which keeps it
    // apart from the 0 for end of stream.
    if (count < 0) return -1;
    if (count == 0) return blocking_ ? -1 : 0;
    return static_cast<int32_t>(count);
}

int32_t TcpSocket::write(const void* data, int32_t length) {
    if (length < 0) return -1;
    return static_cast<int32_t>(sendWithoutSignal(descriptor(), data, static_cast<size_t>(length)));
}

bool TcpSocket::setNonBlocking() {
    blocking_ = false;
    int on = 1;
    return ::ioctl(descriptor(), FIONBIO, &on) == 0;
}

int32_t TcpSocket::socketError() const {
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it, so a second call returns 0 unless a new error has come up.
    if (::getsockopt(descriptor(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) return -1;
    return error;
}

int32_t TcpSocket::isReadable() const {
    int32_t descriptor = this->descriptor();
    if (descriptor < 0) return 0;
    switch (waitDescriptor(descriptor, false, 0)) {
        case DescriptorWait::ready: return 1;
        case DescriptorWait::timedOut: return 0;
        case DescriptorWait::failed: return -1;
    }
    return -1;
}

std::optional<AddressText> TcpSocket::localAddressText() const { return socketLocalAddress(descriptor()); }

std::optional<AddressText> TcpSocket::remoteAddressText() const { return socketRemoteAddress(descriptor()); }

int32_t TcpSocket::localPort() const {
    std::optional<AddressText> text = localAddressText();
    return text ? static_cast<int32_t>(text->port) : 0;
}

int32_t TcpSocket::remotePort() const {
    std::optional<AddressText> text = remoteAddressText();
    return text ? static_cast<int32_t>(text->port) : 0;
}

}  // namespace platform
