#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A socket address as text: the numeric address, the port in host order and the family (AF_INET, AF_INET6,
// or 0 for any other family, which has empty text and port 0).
struct AddressText {
    std::string text;
    uint32_t port = 0;
    int32_t family = 0;
};

// The text of a system address record. An IPv4-mapped address on an IPv6 record stays IPv6
// ("::ffff:127.0.0.1").
[[nodiscard]] AddressText addressText(const sockaddr* record);

// The local (socket name) or remote (peer name) address of a descriptor; none for -1 or when the system
// cannot tell.
[[nodiscard]] std::optional<AddressText> socketLocalAddress(int32_t descriptor);
[[nodiscard]] std::optional<AddressText> socketRemoteAddress(int32_t descriptor);

}  // namespace platform
