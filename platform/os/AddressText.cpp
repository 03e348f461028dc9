/*
 * Turns socket address records into text and port, either from a record in hand or by asking the
 * system for a descriptor's own or peer address. Both descriptor calls share one helper and differ
 * only in the system function passed to it.
 */
#include "platform/os/AddressText.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace platform {

namespace {

using NameQuery = int (*)(int, sockaddr*, socklen_t*);

std::optional<AddressText> queryAddress(int32_t descriptor, NameQuery query) {
    if (descriptor < 0) return std::nullopt;
    // Large enough for an address of any family, so the record is not cut short.
    sockaddr_storage storage{};
    socklen_t length = sizeof storage;
    // Fails, for example, when the peer of an unconnected socket is asked for. A socket of another
    // family does succeed, and yields a result with empty text.
    if (query(descriptor, reinterpret_cast<sockaddr*>(&storage), &length) != 0) return std::nullopt;
    return addressText(reinterpret_cast<const sockaddr*>(&storage));
}

}  // namespace

AddressText addressText(const sockaddr* record) {
    AddressText result;
    if (record == nullptr) return result;
    char buffer[INET6_ADDRSTRLEN] = {};
    if (record->sa_family == AF_INET6) {
        const auto* address = reinterpret_cast<const sockaddr_in6*>(record);
        if (inet_ntop(AF_INET6, &address->sin6_addr, buffer, sizeof buffer) == nullptr) return result;
        // Ports are stored in network byte order: the bytes 0x1F 0x90 become 8080 on any host.
        result.port = ntohs(address->sin6_port);
    } else if (record->sa_family == AF_INET) {
        const auto* address = reinterpret_cast<const sockaddr_in*>(record);
        if (inet_ntop(AF_INET, &address->sin_addr, buffer, sizeof buffer) == nullptr) return result;
        result.port = ntohs(address->sin_port);
    } else {
        return result;
    }
    result.text = buffer;
    result.family = record->sa_family;
    return result;
}

std::optional<AddressText> socketLocalAddress(int32_t descriptor) { return queryAddress(descriptor, &getsockname); }

std::optional<AddressText> socketRemoteAddress(int32_t descriptor) { return queryAddress(descriptor, &getpeername); }

}  // namespace platform
