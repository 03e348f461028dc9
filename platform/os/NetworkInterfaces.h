#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The engine's address-family codes.
inline constexpr int32_t kAddressFamilyAny = 0;
inline constexpr int32_t kAddressFamilyIPv4 = 2;
inline constexpr int32_t kAddressFamilyIPv6 = 30;

// One address of the device's network interfaces, as a system socket address (16 bytes for IPv4, 28 for
// IPv6).
struct InterfaceAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
    [[nodiscard]] int family() const { return storage.ss_family; }
};

// The addresses of the device's interfaces of a family (any, IPv4 or IPv6), each with the port of the
// socket (0 when the descriptor cannot tell one, as for -1). True when at least one address was found.
[[nodiscard]] bool listInterfaceAddresses(int socketDescriptor, int32_t family, std::vector<InterfaceAddress>& addresses);

// A text that changes whenever the device's reachable networks change: the interfaces that are up and
// running, other than loopback, with their addresses. Nothing when the interfaces cannot be read.
[[nodiscard]] std::optional<std::string> networkStateFingerprint();

}  // namespace platform
