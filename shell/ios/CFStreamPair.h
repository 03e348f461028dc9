#pragma once

#include "platform/system/PlatformCriticalSection.h"
#include "platform/host/SocketStreamPair.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace ios {

// The socket stream pair of the real-time messaging transports. Operations may run on a transport thread;
// the lock serialises them with close, and no operation sleeps while holding it, so close ends a
// connection that is still being made (a hung handshake included).
class CFStreamPair {
public:
    // What connectSecure answers for a started secure connection.
    static constexpr int32_t kSecureConnectionStarted = 10;
    static constexpr int32_t kPollMillis = 20;

    CFStreamPair() = default;
    virtual ~CFStreamPair() { close(); }
    CFStreamPair(const CFStreamPair&) = delete;
    CFStreamPair& operator=(const CFStreamPair&) = delete;

    // Opens both streams to the host; whether both opened (the connection itself is made in the background).
    [[nodiscard]] bool connect(std::string_view host, int32_t port);
    // connect with TLS negotiated: 0 on failure, else kSecureConnectionStarted.
    [[nodiscard]] int32_t connectSecure(std::string_view host, int32_t port);
    // Waits (in 20 ms steps, the lock released) while the connection is being made; then -1 when there is
    // no stream or it is closed or failed, the bytes read when some are there, else 0 after a 20 ms pause.
    [[nodiscard]] int32_t read(uint8_t* buffer, int32_t length);
    // -1 without a stream or on error; 0 when the stream cannot take bytes now.
    [[nodiscard]] int32_t write(const uint8_t* data, int32_t length);
    // Closes and releases both streams; true.
    bool close();

    // No certificate information is available.
    [[nodiscard]] const void* peerCertificate() const { return nullptr; }
    [[nodiscard]] const void* certificateChain() const { return nullptr; }
    [[nodiscard]] int32_t socketOptions() const { return 0; }

    // The connection timeout of later connects, in milliseconds.
    void setTimeoutMillis(int32_t timeout) { timeoutMillis_ = timeout; }

private:
    [[nodiscard]] bool open(std::string_view host, int32_t port, bool secure);

    platform::PlatformCriticalSection lock_;
    std::unique_ptr<host::SocketStreamPair> streams_;
    int32_t timeoutMillis_ = host::SocketStreamPair::kDefaultTimeoutMillis;
};

}  // namespace ios
