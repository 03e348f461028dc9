#pragma once

#include "platform/os/SocketAddress.h"

#include <cstdint>

namespace platform {

// A datagram (UDP) socket, non-blocking once open. Failures come back as results, never as exceptions. Owners
// may embed it in larger records.
class UdpSocket {
public:
    static constexpr int kReceiveBufferBytes = 0x40000;

    UdpSocket() = default;
    // Closes the descriptor.
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    [[nodiscard]] bool isOpen() const { return descriptor_ >= 0; }
    [[nodiscard]] int32_t descriptor() const { return descriptor_; }
    [[nodiscard]] int32_t family() const { return family_; }
    [[nodiscard]] bool isBlocking() const { return blocking_; }

    // Records the family (AF_INET or AF_INET6; 0 tries IPv6, then IPv4) and creates the descriptor unless one
    // is open; the socket becomes non-blocking with a 256 KiB receive buffer. False when creation fails.
    [[nodiscard]] bool open(int32_t family);
    [[nodiscard]] bool bind(const SocketAddress& address);
    // Shuts down and closes; true when nothing was open or the close succeeded.
    bool close();

    // One datagram into the buffer, its sender into `from`: the byte count, or -1 when nothing could be read.
    [[nodiscard]] int32_t receiveFrom(void* buffer, int32_t size, SocketAddress& from);
    // One datagram to the address, with broadcasting off: the system's result (0 when broadcasting could not be
    // switched off).
    [[nodiscard]] int32_t sendTo(const void* data, int32_t length, const SocketAddress& to);
    // Sends one datagram to every host of the local link: AF_INET6 to the all-nodes group ff02::1, any other
    // family to 255.255.255.255. Only on a socket that is not open yet; the socket it opens stays open for the
    // replies. The byte count sent, or 0 when nothing went out (compare with the length).
    [[nodiscard]] int32_t broadcast(const void* data, int32_t length, int32_t port, int32_t family);

    // SO_REUSEADDR and SO_REUSEPORT together.
    [[nodiscard]] bool setReuseAddress(bool on);
    // Joins or leaves a multicast group (any source) of the socket's family, on the default interface.
    [[nodiscard]] bool setGroupMembership(bool join, const SocketAddress& group);
    // Joins a group for one source only; owners try it first and fall back to setGroupMembership.
    [[nodiscard]] bool joinSourceGroup(const SocketAddress& group, const SocketAddress& source);

    // The bound port (host order), 0 when unknown.
    [[nodiscard]] int32_t localPort() const;

private:
    [[nodiscard]] int32_t broadcastIPv6(const void* data, int32_t length, int32_t port);
    [[nodiscard]] int32_t broadcastIPv4(const void* data, int32_t length, int32_t port);

    int32_t family_ = 0;
    int32_t descriptor_ = -1;
    bool blocking_ = true;
};

}  // namespace platform
