#include "shell/ios/CTDatagramSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/os/AddressText.h"
#include "platform/os/SocketDescriptor.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"

namespace ios {

namespace {

void clearDatagramEndpoint(CTDatagramSocket::Endpoint& endpoint) { endpoint = CTDatagramSocket::Endpoint{}; }

// The socket-name rule: a name the system gave becomes text, port and family.
bool datagramEndpointOf(const std::optional<platform::AddressText>& name, CTDatagramSocket::Endpoint& endpoint) {
    clearDatagramEndpoint(endpoint);
    if (!name) return false;
    endpoint.address = name->text;
    endpoint.port = static_cast<int32_t>(name->port);
    endpoint.family = name->family;
    return true;
}

}  // namespace

CTDatagramSocket::CTDatagramSocket(lumio::ASyncManager& manager, lumio::CorePlayer* player)
    : DatagramReceiver(manager, player) {}

CTDatagramSocket::~CTDatagramSocket() { (void)closeSocket(); }

CTDatagramSocket* createDatagramSocket(lumio::CorePlayer& player) {
    return new CTDatagramSocket(player.globals().asyncManager(), &player);
}

bool CTDatagramSocket::bind(const addrinfo* addresses) {
    if (addresses == nullptr || descriptor_ >= 0) return false;
    for (const addrinfo* entry = addresses; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
        const int32_t created = platform::createSocket(entry->ai_family, entry->ai_socktype, entry->ai_protocol);
        if (created < 0) continue;
        const bool bound = (entry->ai_family != AF_INET6 || platform::setIntOption(created, IPPROTO_IPV6, IPV6_V6ONLY, 1)) &&
                           platform::setDescriptorNonBlocking(created, true) &&
                           ::bind(created, entry->ai_addr, entry->ai_addrlen) == 0;
        if (bound) {
            descriptor_ = created;
            nameGeneration_.fetch_add(1, std::memory_order_release);
            return true;
        }
        ::close(created);
    }
    return false;
}

bool CTDatagramSocket::connect(const addrinfo* addresses) {
    if (descriptor_ < 0) return false;
    for (const addrinfo* entry = addresses; entry != nullptr; entry = entry->ai_next) {
        if (::connect(descriptor_, entry->ai_addr, entry->ai_addrlen) == 0) {
            nameGeneration_.fetch_add(1, std::memory_order_release);
            return true;
        }
    }
    return false;
}

bool CTDatagramSocket::receive(void* buffer, int32_t& size, Endpoint& source, Endpoint& local, int32_t timeoutMs) {
    const int32_t room = size;
    size = 0;
    clearDatagramEndpoint(source);
    clearDatagramEndpoint(local);
    if (descriptor_ < 0 || room < 0) return false;
    // A datagram already waiting is read at once; the wait comes only when there is none.
    sockaddr_storage from{};
    socklen_t fromLength = sizeof(from);
    const auto readOne = [&] {
        fromLength = sizeof(from);
        return ::recvfrom(descriptor_, buffer, static_cast<size_t>(room), 0, reinterpret_cast<sockaddr*>(&from),
                          &fromLength);
    };
    ssize_t received = readOne();
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (platform::waitDescriptor(descriptor_, false, timeoutMs) != platform::DescriptorWait::ready) return false;
        received = readOne();
    }
    if (received < 0) return false;
    size = static_cast<int32_t>(received);
    // The socket's own name changes only with bind and connect; it is asked once after each.
    const uint32_t generation = nameGeneration_.load(std::memory_order_acquire);
    if (generation != localNameGeneration_ || !localNameKnown_) {
        localNameKnown_ = localAddress(localName_);
        localNameGeneration_ = generation;
    }
    local = localName_;
    (void)datagramEndpointOf(platform::addressText(reinterpret_cast<const sockaddr*>(&from)), source);
    return true;
}

bool CTDatagramSocket::closeSocket() {
    if (descriptor_ < 0) return false;
    const bool closed = ::close(descriptor_) == 0;
    descriptor_ = -1;
    nameGeneration_.fetch_add(1, std::memory_order_release);
    return closed;
}

CTDatagramSocket::SendResult CTDatagramSocket::send(const void* data, size_t length, const addrinfo* addresses) {
    if (descriptor_ < 0) return SendResult::kFailed;
    if (addresses == nullptr) {
        if (platform::sendWithoutSignal(descriptor_, data, length) >= 0) return SendResult::kSent;
    } else {
        for (const addrinfo* entry = addresses; entry != nullptr; entry = entry->ai_next) {
            if (platform::sendToWithoutSignal(descriptor_, data, length, entry->ai_addr, entry->ai_addrlen) >= 0) {
                return SendResult::kSent;
            }
            if (errno == EMSGSIZE) break;
        }
    }
    return errno == EMSGSIZE ? SendResult::kTooLong : SendResult::kFailed;
}

bool CTDatagramSocket::remoteAddress(Endpoint& endpoint) const {
    return datagramEndpointOf(platform::socketRemoteAddress(descriptor_), endpoint);
}

int32_t CTDatagramSocket::remotePort() const {
    Endpoint endpoint;
    return remoteAddress(endpoint) ? endpoint.port : 0;
}

bool CTDatagramSocket::localAddress(Endpoint& endpoint) const {
    return datagramEndpointOf(platform::socketLocalAddress(descriptor_), endpoint);
}

int32_t CTDatagramSocket::localPort() const {
    Endpoint endpoint;
    return localAddress(endpoint) ? endpoint.port : 0;
}

}  // namespace ios
