#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <cstdint>

namespace platform {

// The raw descriptor calls of the socket layer.
//
// No-SIGPIPE: Linux has no per-descriptor option that stops a send on a peer-closed stream from raising
// SIGPIPE. Every send of this layer (stream, datagram and TLS records alike) therefore goes through
// sendWithoutSignal or sendToWithoutSignal, which pass MSG_NOSIGNAL: the send fails with EPIPE instead and
// the process's signal disposition is left as the application set it. Descriptors handed out by this layer
// must be written through these calls, never with write().

// A new socket descriptor (close-on-exec), or -1. Family 0 tries IPv6 first and falls back to IPv4.
[[nodiscard]] int32_t createSocket(int32_t family, int32_t type, int32_t protocol);

// One send or sendto without SIGPIPE: the system's result (-1 with errno on failure).
[[nodiscard]] ssize_t sendWithoutSignal(int32_t descriptor, const void* data, size_t length);
[[nodiscard]] ssize_t sendToWithoutSignal(int32_t descriptor, const void* data, size_t length, const sockaddr* to,
                                          socklen_t toLength);

// Waits until the descriptor is readable (or writable), the peer hung up, or the time-out passed.
enum class DescriptorWait { ready, timedOut, failed };
[[nodiscard]] DescriptorWait waitDescriptor(int32_t descriptor, bool forWriting, int32_t timeoutMillis);

// Switches O_NONBLOCK on or off; false when the descriptor refused.
[[nodiscard]] bool setDescriptorNonBlocking(int32_t descriptor, bool nonBlocking);

// Sets an int-valued socket option; false when the system refused.
[[nodiscard]] bool setIntOption(int32_t descriptor, int level, int option, int value);

}  // namespace platform
