#pragma once

#include "platform/os/SocketAddress.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The addresses of the device's interfaces of a family (0 for both, AF_INET or AF_INET6: the system's codes,
// as everywhere in the socket layer), each with the port of the socket (0 when the descriptor cannot tell
// one, as for -1). True when at least one address was found.
[[nodiscard]] bool listInterfaceAddresses(int socketDescriptor, int32_t family, std::vector<SocketAddress>& addresses);

// A text that changes whenever the device's reachable networks change: the interfaces that are up and
// running, other than loopback, with their addresses. Nothing when the interfaces cannot be read.
[[nodiscard]] std::optional<std::string> networkStateFingerprint();

}  // namespace platform
