/*
 * Wraps one datagram descriptor, which is -1 while nothing is open. A socket comes into being in
 * one of two ways: open() prepares one for binding, receiving, sending and group membership, while
 * broadcast() creates its own and refuses to replace an open one. Both record the family, which
 * later decides the kind of multicast request. close() may be called repeatedly, and the
 * destructor and the broadcast helpers rely on that.
 */
#include "platform/os/UdpSocket.h"

#include "platform/os/AddressText.h"
#include "platform/os/ResolvedAddresses.h"
#include "platform/os/SocketDescriptor.h"

#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <optional>

namespace platform {

UdpSocket::~UdpSocket() { close(); }

bool UdpSocket::open(int32_t family) {
    family_ = family;
    if (descriptor_ < 0) {
        descriptor_ = createSocket(family, SOCK_DGRAM, IPPROTO_UDP);
        if (descriptor_ < 0) return false;
    }
    // Family 0 let the system choose; record the one it gave.
    int domain = 0;
    socklen_t domainLength = sizeof domain;
    // If the system cannot tell the family, the requested one stays recorded.
    if (::getsockopt(descriptor_, SOL_SOCKET, SO_DOMAIN, &domain, &domainLength) == 0) family_ = domain;
    blocking_ = false;
    (void)setDescriptorNonBlocking(descriptor_, true);
    (void)setIntOption(descriptor_, SOL_SOCKET, SO_RCVBUF, kReceiveBufferBytes);
    return true;
}

bool UdpSocket::bind(const SocketAddress& address) {
    if (!isOpen() || !address.isValid()) return false;
    return ::bind(descriptor_, address.record(), static_cast<socklen_t>(address.length())) == 0;
}

bool UdpSocket::close() {
    if (descriptor_ < 0) return true;
    ::shutdown(descriptor_, SHUT_RDWR);
    bool closed = ::close(descriptor_) == 0;
    // The number is forgotten even when closing reports an error: the system may already have
    // given it to another file, which a second close would hit.
    descriptor_ = -1;
    return closed;
}

int32_t UdpSocket::receiveFrom(void* buffer, int32_t size, SocketAddress& from) {
    // Cleared first, so that a failed read does not leave the previous sender in place.
    from.clear();
    // A negative size would turn into a huge unsigned one in the call below.
    if (size < 0) return -1;
    sockaddr_storage sender{};
    socklen_t senderLength = sizeof sender;
    // One call takes one whole datagram; whatever does not fit into the buffer is discarded by the
    // system, not kept for the next read.
    ssize_t count = ::recvfrom(descriptor_, buffer, static_cast<size_t>(size), 0, reinterpret_cast<sockaddr*>(&sender),
                               &senderLength);
    if (count < 0) return -1;
    from.set(&sender, static_cast<int32_t>(senderLength));
    // An empty datagram is legal in UDP, so a count of 0 does not mean the peer closed. The sender
    // has already been stored at this point.
    if (count == 0) return blocking_ ? -1 : 0;
    return static_cast<int32_t>(count);
}

int32_t UdpSocket::sendTo(const void* data, int32_t length, const SocketAddress& to) {
    if (length < 0 || !to.isValid()) return -1;
    // With the option off, the system refuses to send to a broadcast address, so such datagrams
    // can leave only through broadcast().
    if (!setIntOption(descriptor_, SOL_SOCKET, SO_BROADCAST, 0)) return 0;
    return static_cast<int32_t>(sendToWithoutSignal(descriptor_, data, static_cast<size_t>(length), to.record(),
                                                    static_cast<socklen_t>(to.length())));
}

int32_t UdpSocket::broadcast(const void* data, int32_t length, int32_t port, int32_t family) {
    // The helpers close and replace the descriptor, so a socket already in use is turned away here
    // instead of being lost. A second broadcast on the same object needs a close() in between.
    if (isOpen() || length < 0) return 0;
    return family == AF_INET6 ? broadcastIPv6(data, length, port) : broadcastIPv4(data, length, port);
}

int32_t UdpSocket::broadcastIPv6(const void* data, int32_t length, int32_t port) {
    ResolvedAddresses groups;
    // The group is a numeric address, so AI_NUMERICHOST keeps this from becoming a name lookup.
    if (resolveHostPort("ff02::1", port, AI_NUMERICHOST, groups, false) != 0) return 0;
    for (const addrinfo* group = groups.first(); group != nullptr; group = group->ai_next) {
        // From the second pass on, this releases the socket whose send just failed before the
        // descriptor is overwritten; the first pass finds nothing open.
        close();
        descriptor_ = createSocket(group->ai_family, SOCK_DGRAM, 0);
        if (descriptor_ < 0) continue;
        family_ = group->ai_family;
        (void)setIntOption(descriptor_, SOL_SOCKET, SO_BROADCAST, 1);
        ssize_t sent = sendToWithoutSignal(descriptor_, data, static_cast<size_t>(length), group->ai_addr,
                                           group->ai_addrlen);
        if (sent >= 0) return static_cast<int32_t>(sent);
    }
    return 0;
}

int32_t UdpSocket::broadcastIPv4(const void* data, int32_t length, int32_t port) {
    close();
    descriptor_ = createSocket(AF_INET, SOCK_DGRAM, 0);
    if (descriptor_ < 0) return 0;
    family_ = AF_INET;
    if (!setIntOption(descriptor_, SOL_SOCKET, SO_BROADCAST, 1)) return 0;
    sockaddr_in everyone{};
    everyone.sin_family = AF_INET;
    // The port travels in network byte order: 843 is sent as the bytes 03 4B.
    everyone.sin_port = htons(static_cast<uint16_t>(port));
    everyone.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    return static_cast<int32_t>(sendToWithoutSignal(descriptor_, data, static_cast<size_t>(length),
                                                    reinterpret_cast<const sockaddr*>(&everyone), sizeof everyone));
}

bool UdpSocket::setReuseAddress(bool on) {
    if (!isOpen()) return false;
    // The options influence a later bind, so they belong between open() and bind(). SO_REUSEPORT
    // is not attempted when SO_REUSEADDR fails.
    return setIntOption(descriptor_, SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0) &&
           setIntOption(descriptor_, SOL_SOCKET, SO_REUSEPORT, on ? 1 : 0);
}

bool UdpSocket::setGroupMembership(bool join, const SocketAddress& group) {
    if (!isOpen() || !group.isValid()) return false;
    // IPv4 and IPv6 need different request records and option levels. The socket's family picks
    // the branch, and a group of the other family is refused before its address is read through
    // the wrong type.
    if (family_ == AF_INET6) {
        if (group.family() != AF_INET6) return false;
        ipv6_mreq request{};
        request.ipv6mr_multiaddr = reinterpret_cast<const sockaddr_in6*>(group.record())->sin6_addr;
        // Index 0 leaves the choice of interface to the system, as INADDR_ANY does for IPv4 below.
        request.ipv6mr_interface = 0;
        return ::setsockopt(descriptor_, IPPROTO_IPV6, join ? IPV6_ADD_MEMBERSHIP : IPV6_DROP_MEMBERSHIP, &request,
                            sizeof request) == 0;
    }
    if (group.family() != AF_INET) return false;
    ip_mreq request{};
    request.imr_multiaddr = reinterpret_cast<const sockaddr_in*>(group.record())->sin_addr;
    request.imr_interface.s_addr = htonl(INADDR_ANY);
    return ::setsockopt(descriptor_, IPPROTO_IP, join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &request,
                        sizeof request) == 0;
}

bool UdpSocket::joinSourceGroup(const SocketAddress& group, const SocketAddress& source) {
    if (!isOpen() || !group.isValid() || !source.isValid() || source.family() != group.family()) return false;
    group_source_req request{};
    request.gsr_interface = 0;
    // This request has room for addresses of either family, so one record serves both and only the
    // option level differs. The level follows the group alone, which is why the source must share
    // its family.
    std::memcpy(&request.gsr_group, group.record(), static_cast<size_t>(group.length()));
    std::memcpy(&request.gsr_source, source.record(), static_cast<size_t>(source.length()));
    int level = group.family() == AF_INET6 ? IPPROTO_IPV6 : IPPROTO_IP;
    return ::setsockopt(descriptor_, level, MCAST_JOIN_SOURCE_GROUP, &request, sizeof request) == 0;
}

int32_t UdpSocket::localPort() const {
    std::optional<AddressText> text = socketLocalAddress(descriptor_);
    return text ? static_cast<int32_t>(text->port) : 0;
}

}  // namespace platform
