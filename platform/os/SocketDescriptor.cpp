/*
 * Thin wrappers over the socket system calls that fix the flags this layer relies on. createSocket
 * sets close-on-exec as the descriptor is made, which leaves no gap for a fork in another thread.
 * waitDescriptor tells whether a read or send is worth trying.
 */
#include "platform/os/SocketDescriptor.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>

#include <cerrno>

namespace platform {

int32_t createSocket(int32_t family, int32_t type, int32_t protocol) {
    if (family == 0) {
        int32_t descriptor = createSocket(AF_INET6, type, protocol);
        // The recursion is one level deep, as both families passed here are non-zero. When both
        // fail, errno is that of the IPv4 attempt.
        return descriptor >= 0 ? descriptor : createSocket(AF_INET, type, protocol);
    }
    return ::socket(family, type | SOCK_CLOEXEC, protocol);
}

ssize_t sendWithoutSignal(int32_t descriptor, const void* data, size_t length) {
    return ::send(descriptor, data, length, MSG_NOSIGNAL);
}

ssize_t sendToWithoutSignal(int32_t descriptor, const void* data, size_t length, const sockaddr* to,
                            socklen_t toLength) {
    return ::sendto(descriptor, data, length, MSG_NOSIGNAL, to, toLength);
}

DescriptorWait waitDescriptor(int32_t descriptor, bool forWriting, int32_t timeoutMillis) {
    // poll skips a negative descriptor, so without this test the call would just wait out its
    // time.
    if (descriptor < 0) return DescriptorWait::failed;
    pollfd entry{descriptor, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    for (;;) {
        int count = ::poll(&entry, 1, timeoutMillis);
        // A hang-up or socket error also counts as ready: the read or send that follows then
        // reports it.
        if (count > 0) return (entry.revents & POLLNVAL) != 0 ? DescriptorWait::failed : DescriptorWait::ready;
        if (count == 0) return DescriptorWait::timedOut;
        if (errno != EINTR) return DescriptorWait::failed;
    }
}

bool setDescriptorNonBlocking(int32_t descriptor, bool nonBlocking) {
    int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0) return false;
    // The other status flags are kept.
    flags = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(descriptor, F_SETFL, flags) == 0;
}

bool setIntOption(int32_t descriptor, int level, int option, int value) {
    return ::setsockopt(descriptor, level, option, &value, sizeof value) == 0;
}

}  // namespace platform
