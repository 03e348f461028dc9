#include "platform/os/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

namespace {

struct InterfaceListDeleter {
    void operator()(ifaddrs* list) const { freeifaddrs(list); }
};
using InterfaceList = std::unique_ptr<ifaddrs, InterfaceListDeleter>;

InterfaceList readInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return nullptr;
    return InterfaceList(list);
}

bool familyMatches(int systemFamily, int32_t family) {
    if (systemFamily != AF_INET && systemFamily != AF_INET6) return false;
    if (family == kAddressFamilyIPv4) return systemFamily == AF_INET;
    if (family == kAddressFamilyIPv6) return systemFamily == AF_INET6;
    return family == kAddressFamilyAny;
}

// The port a socket is bound to, in network order; 0 when it cannot tell.
uint16_t socketPort(int descriptor) {
    if (descriptor < 0) return 0;
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
    if (local.ss_family == AF_INET) return reinterpret_cast<const sockaddr_in&>(local).sin_port;
    if (local.ss_family == AF_INET6) return reinterpret_cast<const sockaddr_in6&>(local).sin6_port;
    return 0;
}

}  // namespace

bool listInterfaceAddresses(int socketDescriptor, int32_t family, std::vector<InterfaceAddress>& addresses) {
    addresses.clear();
    InterfaceList list = readInterfaces();
    if (!list) return false;
    const uint16_t port = socketPort(socketDescriptor);
    for (const ifaddrs* entry = list.get(); entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !familyMatches(entry->ifa_addr->sa_family, family)) continue;
        InterfaceAddress address;
        if (entry->ifa_addr->sa_family == AF_INET) {
            auto ipv4 = *reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            ipv4.sin_port = port;
            std::memcpy(&address.storage, &ipv4, sizeof ipv4);
            address.length = sizeof ipv4;
        } else {
            auto ipv6 = *reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
            ipv6.sin6_port = port;
            std::memcpy(&address.storage, &ipv6, sizeof ipv6);
            address.length = sizeof ipv6;
        }
        addresses.push_back(address);
    }
    return !addresses.empty();
}

std::optional<std::string> networkStateFingerprint() {
    InterfaceList list = readInterfaces();
    if (!list) return std::nullopt;
    std::vector<std::string> lines;
    for (const ifaddrs* entry = list.get(); entry; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (!entry->ifa_addr || !familyMatches(entry->ifa_addr->sa_family, kAddressFamilyAny)) continue;
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = entry->ifa_addr->sa_family == AF_INET
                              ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr)
                              : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr);
        inet_ntop(entry->ifa_addr->sa_family, raw, text, sizeof text);
        lines.push_back(std::string(entry->ifa_name) + ' ' + text);
    }
    std::sort(lines.begin(), lines.end());
    std::string fingerprint;
    for (const std::string& line : lines) fingerprint += line + '\n';
    return fingerprint;
}

}  // namespace platform
