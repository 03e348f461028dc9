#pragma once

#include "platform/os/ListeningSocket.h"

#include "tests/support/Eventually.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <string_view>

namespace platform::testing {

using lumio::testing::eventually;

// A listening socket on a loopback address and a free port, closed at the end of the test.
class LoopbackListener {
public:
    explicit LoopbackListener(std::string_view host = "127.0.0.1") {
        ResolvedAddresses holder;
        const addrinfo* address = resolvePassive(holder, host, 0, AI_NUMERICHOST, 0, SOCK_STREAM, IPPROTO_TCP);
        if (address != nullptr && bindListening(descriptor_, address) && listenOn(descriptor_, 0)) {
            port_ = static_cast<int32_t>(listeningLocalPort(descriptor_));
        }
    }
    ~LoopbackListener() { close(); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    void close() {
        if (descriptor_ >= 0) (void)closeListening(descriptor_);
    }
    [[nodiscard]] bool isOpen() const { return descriptor_ >= 0 && port_ > 0; }
    [[nodiscard]] int32_t descriptor() const { return descriptor_; }
    [[nodiscard]] int32_t port() const { return port_; }

private:
    int32_t descriptor_ = -1;
    int32_t port_ = 0;
};

// A loopback port on which nothing listens (it was free a moment ago).
inline int32_t unusedLoopbackPort() {
    LoopbackListener listener;
    return listener.port();
}

}  // namespace platform::testing
