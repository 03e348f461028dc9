#pragma once

#include "platform/os/AddressText.h"
#include "platform/os/ResolvedAddresses.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Listening (server) sockets over raw descriptors: the caller keeps the descriptor (-1 when closed) and the
// resolver results. Failures come back as results.

// Listening sockets need an API level above this one.
constexpr int32_t kListeningApiLevel = 30;
[[nodiscard]] inline bool isListeningSupported(int32_t apiLevel) { return apiLevel > kListeningApiLevel; }

// Resolves a local address to listen on (AI_PASSIVE added to the flags); the port goes as decimal text. The
// holder's previous results are freed first. The first result, or null (with an empty holder) on failure.
[[nodiscard]] const addrinfo* resolvePassive(ResolvedAddresses& holder, std::string_view host, int32_t port,
                                             int flags, int32_t family, int32_t socketType, int32_t protocol);

// Creates a socket for the result and binds it (IPv6 results accept IPv6 only); stores the descriptor on
// success. False when there is no result, the descriptor is already open, or any step fails (the new socket is
// closed again).
[[nodiscard]] bool bindListening(int32_t& descriptor, const addrinfo* result);

// Starts listening; a backlog of 0 or below listens with 128. False when not open or refused.
[[nodiscard]] bool listenOn(int32_t descriptor, int32_t backlog);

// The accepted connection's descriptor, or -1 (also when not open or nothing could be accepted).
[[nodiscard]] int32_t acceptOn(int32_t descriptor);

// Closes; the descriptor becomes -1. True when the close succeeded.
bool closeListening(int32_t& descriptor);

[[nodiscard]] inline std::optional<AddressText> listeningLocalAddress(int32_t descriptor) {
    return socketLocalAddress(descriptor);
}
// The listening port (host order), 0 when unknown.
[[nodiscard]] uint32_t listeningLocalPort(int32_t descriptor);

}  // namespace platform
