#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <string>

namespace platform {

// A socket address value: an IPv4 or IPv6 address with its port, in the system's socket address record.
// An empty address is invalid, has length 0 and zeroed storage.
class SocketAddress {
public:
    static constexpr int32_t kIPv4Length = 16;
    static constexpr int32_t kIPv6Length = 28;

    SocketAddress() = default;

    // The any-address of the family (AF_INET: 0.0.0.0, AF_INET6: ::) with port 0; any other family leaves the
    // address empty.
    void setAny(int32_t family);
    // Copies a system address record of at most 128 bytes and marks the address valid; a longer record (or a
    // null one) leaves the address empty.
    void set(const void* bytes, int32_t length);
    // Replaces the port (host order) of a valid IPv4 or IPv6 address; nothing otherwise.
    void setPort(uint16_t port);
    [[nodiscard]] SocketAddress withPort(uint16_t port) const;
    void clear() { *this = SocketAddress(); }

    // Two empty addresses are equal, an empty and a valid one are not; otherwise the family and the bytes of
    // the family's record must match.
    [[nodiscard]] bool equals(const SocketAddress& other) const;
    [[nodiscard]] bool equalsIgnoringPort(const SocketAddress& other) const;

    [[nodiscard]] bool isValid() const { return valid_; }
    [[nodiscard]] int32_t family() const { return storage_.ss_family; }
    // The port in host order; 0 for an address that is not IPv4 or IPv6.
    [[nodiscard]] uint16_t port() const;
    [[nodiscard]] int32_t length() const { return length_; }
    [[nodiscard]] const sockaddr* record() const { return reinterpret_cast<const sockaddr*>(&storage_); }

    // "address:port" for IPv4, "[address]:port" for IPv6, empty for anything else.
    [[nodiscard]] std::string toString() const;

private:
    bool valid_ = false;
    sockaddr_storage storage_{};
    int32_t length_ = 0;
};

}  // namespace platform
