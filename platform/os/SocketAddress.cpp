/*
 * Keeps an address as raw record bytes, with a validity mark and a length that change together.
 * setAny and set clear the value first, so refused input leaves it empty and bytes beyond the
 * record are zero. Port access and comparison work on the bytes directly, and do so for IPv4 and
 * IPv6 alone.
 */
#include "platform/os/SocketAddress.h"

#include "platform/os/AddressText.h"

#include <netinet/in.h>

#include <cstring>

namespace platform {

namespace {

// The offset of the port in both IPv4 and IPv6 records.
constexpr size_t kPortOffset = 2;

bool isInternetFamily(int32_t family) { return family == AF_INET || family == AF_INET6; }

}  // namespace

void SocketAddress::setAny(int32_t family) {
    clear();
    if (family == AF_INET) {
        auto* address = reinterpret_cast<sockaddr_in*>(&storage_);
        address->sin_family = AF_INET;
        address->sin_addr.s_addr = htonl(INADDR_ANY);
        length_ = kIPv4Length;
        valid_ = true;
    } else if (family == AF_INET6) {
        auto* address = reinterpret_cast<sockaddr_in6*>(&storage_);
        address->sin6_family = AF_INET6;
        address->sin6_addr = in6addr_any;
        length_ = kIPv6Length;
        valid_ = true;
    }
}

// The bytes must not lie in this object's own storage, which is cleared before the copy.
void SocketAddress::set(const void* bytes, int32_t length) {
    clear();
    if (bytes == nullptr || length < 0 || static_cast<size_t>(length) > sizeof(storage_)) return;
    std::memcpy(&storage_, bytes, static_cast<size_t>(length));
    length_ = length;
    valid_ = true;
}

void SocketAddress::setPort(uint16_t port) {
    if (!valid_ || !isInternetFamily(family())) return;
    // The record holds the port in network order: 8080 (0x1F90) is stored as the bytes 1F 90.
    uint16_t networkPort = htons(port);
    std::memcpy(reinterpret_cast<uint8_t*>(&storage_) + kPortOffset, &networkPort, sizeof networkPort);
}

SocketAddress SocketAddress::withPort(uint16_t port) const {
    SocketAddress copy = *this;
    copy.setPort(port);
    return copy;
}

uint16_t SocketAddress::port() const {
    if (!valid_ || !isInternetFamily(family())) return 0;
    uint16_t networkPort = 0;
    std::memcpy(&networkPort, reinterpret_cast<const uint8_t*>(&storage_) + kPortOffset, sizeof networkPort);
    return ntohs(networkPort);
}

bool SocketAddress::equals(const SocketAddress& other) const {
    if (!valid_ || !other.valid_) return valid_ == other.valid_;
    // Valid addresses of any other family are unequal, even to themselves.
    if (family() != other.family() || !isInternetFamily(family())) return false;
    // The whole record counts, so IPv6 addresses that differ just in scope id or flow information
    // are unequal.
    size_t compared = family() == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    return std::memcmp(&storage_, &other.storage_, compared) == 0;
}

bool SocketAddress::equalsIgnoringPort(const SocketAddress& other) const {
    // Ports 80 and 443 both become 0 in the copies, so they no longer matter; the originals keep
    // theirs.
    return withPort(0).equals(other.withPort(0));
}

std::string SocketAddress::toString() const {
    if (!valid_) return {};
    AddressText text = addressText(record());
    // The brackets keep the colons of an IPv6 address apart from the one before the port.
    if (text.family == AF_INET6) return "[" + text.text + "]:" + std::to_string(text.port);
    if (text.family == AF_INET) return text.text + ":" + std::to_string(text.port);
    return {};
}

}  // namespace platform
