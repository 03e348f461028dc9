#pragma once

#include "platform/os/TlsClientContext.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace host {

// A read and a write stream over one TCP connection, as the mobile OS's socket stream pair offers them:
// opening starts the connection in the background (the streams report "opening" until it is made), and
// a secure pair runs a TLS client handshake before it reports "open". Opening gives up after a timeout,
// and close ends a connection or handshake still in progress at once.
class SocketStreamPair {
public:
    enum class Status { NotOpen, Opening, Open, Closed, Error };
    static constexpr int32_t kDefaultTimeoutMillis = 15000;

    SocketStreamPair() = default;
    ~SocketStreamPair() { close(); }
    SocketStreamPair(const SocketStreamPair&) = delete;
    SocketStreamPair& operator=(const SocketStreamPair&) = delete;

    // Starts connecting; false when the pair was already opened.
    bool open(std::string host, int32_t port, bool secure, int32_t timeoutMillis = kDefaultTimeoutMillis);
    [[nodiscard]] Status status() const { return status_.load(std::memory_order_acquire); }

    // Whether a read would give bytes (or the end of the stream) without waiting.
    [[nodiscard]] bool hasBytesAvailable();
    // Bytes read, 0 at the end of the stream, -1 on error or when not open. Never waits for the peer.
    [[nodiscard]] int32_t read(uint8_t* buffer, int32_t length);
    // Whether a write would not wait.
    [[nodiscard]] bool canAcceptBytes();
    // Bytes written, -1 on error or when not open.
    [[nodiscard]] int32_t write(const uint8_t* data, int32_t length);

    // Ends the connection (or the attempt) and waits for the background work; the status becomes Closed.
    void close();

private:
    void connectInBackground(std::string host, int32_t port, bool secure, int32_t timeoutMillis);
    [[nodiscard]] bool connectSocket(const std::string& host, int32_t port, int64_t deadline);
    [[nodiscard]] bool handshake(const std::string& host, int64_t deadline);
    // Waits for the descriptor in slices, so that close is seen; false on close or past the deadline.
    [[nodiscard]] bool waitFor(short events, int64_t deadline);
    void finish(Status status);

    std::atomic<Status> status_{Status::NotOpen};
    std::atomic<bool> closing_{false};
    std::atomic<int> descriptor_{-1};
    platform::TlsContextPointer tlsContext_;
    platform::TlsConnectionPointer tls_;
    std::mutex ioMutex_;  // serialises reads, writes and the teardown of the connection
    std::thread worker_;
};

}  // namespace host
