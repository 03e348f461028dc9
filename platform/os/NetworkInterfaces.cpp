#include "platform/os/NetworkInterfaces.h"

#include "platform/os/AddressText.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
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
    return family == AF_UNSPEC || family == systemFamily;
}

}  // namespace

bool listInterfaceAddresses(int socketDescriptor, int32_t family, std::vector<SocketAddress>& addresses) {
    addresses.clear();
    InterfaceList list = readInterfaces();
    if (!list) return false;
    std::optional<AddressText> local = socketLocalAddress(socketDescriptor);
    const auto port = static_cast<uint16_t>(local ? local->port : 0);
    for (const ifaddrs* entry = list.get(); entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || !familyMatches(entry->ifa_addr->sa_family, family)) continue;
        const bool ipv4 = entry->ifa_addr->sa_family == AF_INET;
        SocketAddress address;
        address.set(entry->ifa_addr, ipv4 ? SocketAddress::kIPv4Length : SocketAddress::kIPv6Length);
        address.setPort(port);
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
        if (!entry->ifa_addr || !familyMatches(entry->ifa_addr->sa_family, AF_UNSPEC)) continue;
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
