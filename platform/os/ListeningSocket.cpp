#include "platform/os/ListeningSocket.h"

#include "platform/os/SocketDescriptor.h"

#include <netinet/in.h>
#include <unistd.h>

#include <string>

namespace platform {

namespace {

constexpr int32_t kDefaultBacklog = 128;

}  // namespace

const addrinfo* resolvePassive(ResolvedAddresses& holder, std::string_view host, int32_t port, int flags,
                               int32_t family, int32_t socketType, int32_t protocol) {
    holder.reset();
    addrinfo hints{};
    hints.ai_flags = flags | AI_PASSIVE;
    hints.ai_family = family;
    hints.ai_socktype = socketType;
    hints.ai_protocol = protocol;
    std::string hostText(host);
    std::string portText = std::to_string(port);
    addrinfo* list = nullptr;
    if (getaddrinfo(hostText.c_str(), portText.c_str(), &hints, &list) != 0) {
        if (list != nullptr) freeaddrinfo(list);
        return nullptr;
    }
    holder.reset(list);
    return holder.first();
}

bool bindListening(int32_t& descriptor, const addrinfo* result) {
    if (result == nullptr || descriptor >= 0) return false;
    int32_t created = createSocket(result->ai_family, result->ai_socktype, result->ai_protocol);
    if (created < 0) return false;
    bool bound = (result->ai_family != AF_INET6 || setIntOption(created, IPPROTO_IPV6, IPV6_V6ONLY, 1)) &&
                 ::bind(created, result->ai_addr, result->ai_addrlen) == 0;
    if (!bound) {
        ::close(created);
        return false;
    }
    descriptor = created;
    return true;
}

bool listenOn(int32_t descriptor, int32_t backlog) {
    if (descriptor < 0) return false;
    return ::listen(descriptor, backlog > 0 ? backlog : kDefaultBacklog) == 0;
}

int32_t acceptOn(int32_t descriptor) {
    if (descriptor < 0) return -1;
    return ::accept4(descriptor, nullptr, nullptr, SOCK_CLOEXEC);
}

bool closeListening(int32_t& descriptor) {
    bool closed = ::close(descriptor) == 0;
    descriptor = -1;
    return closed;
}

uint32_t listeningLocalPort(int32_t descriptor) {
    std::optional<AddressText> text = socketLocalAddress(descriptor);
    return text ? text->port : 0;
}

}  // namespace platform
