#pragma once

#include "platform/os/AddressText.h"
#include "platform/os/SocketAddress.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

namespace platform {

// A stream (TCP) socket. Failures come back as results (false or -1), never as exceptions. Connecting may run
// on another thread than closing: close is serialised, and an owner that tears the socket down sets the abort
// flag so that a connect in progress gives up promptly.
class TcpSocket {
public:
    // connect flag: leave Nagle's algorithm on (no TCP_NODELAY).
    static constexpr int32_t kKeepNagle = 1;

    TcpSocket() = default;
    // Closes the descriptor.
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    [[nodiscard]] bool isOpen() const { return descriptor_.load() >= 0; }
    [[nodiscard]] int32_t descriptor() const { return descriptor_.load(); }

    // Closes any open connection, resolves the host and tries each address in turn until one connects. On
    // success the socket is blocking, TCP_NODELAY is on (unless kKeepNagle is given) and both addresses are
    // known. False when resolution fails, every address fails, or the abort flag was set meanwhile.
    [[nodiscard]] bool connect(std::string_view host, int32_t port, int32_t flags);
    // Closes any open connection and connects to one address; the local address is filled in.
    [[nodiscard]] bool connectTo(const SocketAddress& address);
    // Takes over an accepted descriptor (closing any open one) and reads both of its addresses.
    void adopt(int32_t descriptor);

    // Shuts both directions down and closes; true when there was nothing to close or the close succeeded.
    bool close();

    // One receive: the byte count, or -1 on error. A peer that closed gives -1 on a blocking socket and 0 on a
    // non-blocking one.
    [[nodiscard]] int32_t read(void* buffer, int32_t size);
    // One send (never raising SIGPIPE): the system's result.
    [[nodiscard]] int32_t write(const void* data, int32_t length);

    // Switches the socket to non-blocking; the blocking flag is cleared even when the system refused.
    [[nodiscard]] bool setNonBlocking();
    [[nodiscard]] bool isBlocking() const { return blocking_; }
    // The pending socket error (0 for none), or -1 when it cannot be queried.
    [[nodiscard]] int32_t socketError() const;
    // 0 when not open or nothing is waiting, 1 when a read would not block (data or end of stream), -1 on error.
    [[nodiscard]] int32_t isReadable() const;

    [[nodiscard]] std::optional<AddressText> localAddressText() const;
    [[nodiscard]] std::optional<AddressText> remoteAddressText() const;
    // Ports in host order, 0 when unknown.
    [[nodiscard]] int32_t localPort() const;
    [[nodiscard]] int32_t remotePort() const;

    [[nodiscard]] const SocketAddress& localAddress() const { return localAddress_; }
    [[nodiscard]] const SocketAddress& remoteAddress() const { return remoteAddress_; }

    void setAbort(bool abort) { abort_.store(abort); }
    [[nodiscard]] bool abortRequested() const { return abort_.load(); }

private:
    // Creates a descriptor for the address and connects it, polling so that the abort flag is seen; the new
    // descriptor is the socket's own while it connects, so that close can end the attempt.
    [[nodiscard]] bool connectOne(const sockaddr* address, socklen_t length);
    void readLocalAddress();

    std::atomic<bool> abort_{false};
    std::atomic<int32_t> descriptor_{-1};
    bool blocking_ = true;
    SocketAddress remoteAddress_;
    SocketAddress localAddress_;
    std::mutex closeLock_;
};

}  // namespace platform
