#pragma once

#include "net/discovery/ProxyDiscoveryResult.h"
#include "platform/os/PlatformEvent.h"
#include "platform/os/UdpSocket.h"
#include "platform/system/PlatformCriticalSection.h"
#include "platform/system/TSafeThread.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace platform {
class ThreadList;
}

namespace lumio {

// What a discovery needs from the connection that runs it.
class ProxyDiscoveryOwner {
public:
    virtual ~ProxyDiscoveryOwner() = default;
    // Whether discovery may broadcast at all: off unless the runtime configuration turns it on
    // ("EnableProxyAutoDiscovery").
    [[nodiscard]] virtual bool proxyDiscoveryEnabled() = 0;
    // The clock the request's timestamp comes from.
    [[nodiscard]] virtual int32_t discoveryClock() = 0;
    // The registry the receive threads are listed in while they run; null for none.
    [[nodiscard]] virtual platform::ThreadList* discoveryThreads() = 0;
};

// One attempt to find a proxy on the local network before a connection opens its socket: a request
// broadcast on IPv4 and to the IPv6 all-nodes group, the answers collected by one receive thread per
// socket for the wait time, and the best answer chosen. It lives on the stack of the connecting thread;
// its destructor waits for the receive threads before anything they use goes.
class ProxyDiscovery {
public:
    static constexpr int32_t kDefaultPort = 67;

    explicit ProxyDiscovery(ProxyDiscoveryOwner& owner);
    virtual ~ProxyDiscovery();
    ProxyDiscovery(const ProxyDiscovery&) = delete;
    ProxyDiscovery& operator=(const ProxyDiscovery&) = delete;

    // Broadcasts the request to port and collects answers for waitMillis, then closes both sockets.
    // False when discovery is not enabled (nothing is sent) or no request went out.
    bool discover(int32_t port, std::string_view uri, int32_t zone, int32_t waitMillis);
    // The answer of lowest affinity (ties decided by a coin flip per tie), owned by this context; null
    // without answers. Closes both sockets first, so no answer arrives after the choice.
    [[nodiscard]] ProxyDiscoveryResult* bestResult();

    // Takes one datagram as an answer, under the lock: appended when acceptable.
    void acceptAnswer(std::span<const uint8_t> datagram);
    [[nodiscard]] int32_t resultCount();

private:
    struct ReceiveLoop {
        ProxyDiscovery* context;
        platform::UdpSocket* socket;
        platform::TSafeThread* thread;
    };
    static void receiveEntry(void* loop);
    void receive(platform::UdpSocket& socket, platform::TSafeThread& thread);
    void closeSockets();

    platform::UdpSocket ipv4Socket_;
    platform::UdpSocket ipv6Socket_;
    platform::TSafeThread receiveThread4_{103};
    platform::TSafeThread receiveThread6_{104};
    // Guards the answer list and the closing of the sockets.
    platform::PlatformCriticalSection lock_;
    std::unique_ptr<platform::PlatformEvent> wakeEvent_;
    std::unique_ptr<ProxyDiscoveryResult> firstResult_;
    ProxyDiscoveryResult* lastResult_ = nullptr;
    ProxyDiscoveryOwner& owner_;
    ReceiveLoop loops_[2];
};

}  // namespace lumio
