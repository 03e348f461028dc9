/*
 * Wraps getaddrinfo so that its result list ends up in an owner that frees it.
 */
#include "platform/os/ResolvedAddresses.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

namespace platform {

int resolveHostPort(std::string_view host, int32_t port, int flags, ResolvedAddresses& result, bool stream) {
    // Cleared first, so that every early return leaves the result empty.
    result.reset();
    // An IPv6 literal comes in brackets; the resolver wants it without them.
    if (host.starts_with('[')) {
        if (!host.ends_with(']') || host.size() < 2) return EAI_FAIL;
        // "[::1]" has 5 characters, so 3 are kept from index 1: "::1".
        host = host.substr(1, host.size() - 2);
    }
    addrinfo hints{};
    hints.ai_flags = flags;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = stream ? SOCK_STREAM : SOCK_DGRAM;
    hints.ai_protocol = stream ? IPPROTO_TCP : IPPROTO_UDP;
    // A string_view need not end in a null character, which getaddrinfo needs.
    std::string hostText(host);
    std::string portText = std::to_string(port);
    addrinfo* list = nullptr;
    int error = getaddrinfo(hostText.c_str(), portText.c_str(), &hints, &list);
    if (error != 0) {
        if (list != nullptr) freeaddrinfo(list);
        return error;
    }
    result.reset(list);
    return 0;
}

}  // namespace platform
