#pragma once

#include "platform/os/PlatformEvent.h"
#include "platform/os/SocketConnection.h"
#include "platform/os/TcpSocket.h"
#include "platform/system/TSafeThread.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A stream connection that connects on an I/O thread of its own and is then serviced from the player thread.
// The I/O thread runs only the connect; it never changes the connection state itself but leaves a pending
// status that the next service applies on the player thread. Nothing here throws; failures are results.
class ThreadedSocket : public SocketConnection {
public:
    static constexpr int32_t kIoThreadKind = 112;
    static constexpr uint64_t kConnectTimeoutMillis = 15000;
    static constexpr uint32_t kStopTimeoutMillis = 2000;
    static constexpr int32_t kLargeReadBytes = 65536;
    static constexpr int32_t kSmallReadBytes = 1024;
    // Contents above this version read in large steps.
    static constexpr int32_t kLargeReadContentVersion = 8;

    explicit ThreadedSocket(const PlayerNetworkSettings& player);
    // A connection accepted by a listening socket: connected, over the given descriptor, non-blocking.
    ThreadedSocket(const PlayerNetworkSettings& player, int32_t acceptedDescriptor);
    // Aborts and closes the socket, then stops the I/O thread (cancelling it after 2 seconds).
    ~ThreadedSocket() override;

    // Starts connecting to the host by name on the I/O thread. False (and nothing started) unless closed.
    [[nodiscard]] virtual bool connect(std::string_view host, int32_t port);
    // Starts connecting to a known address on the I/O thread; the host text is kept for the owner (a TLS
    // connection verifies the server against it). False unless closed.
    [[nodiscard]] virtual bool connectToAddress(const SocketAddress& address, std::string_view host, int32_t port);

    void close() override { closeSocket(); }
    // Sets the abort flag and closes the socket.
    virtual void closeSocket();
    [[nodiscard]] int32_t write(const void* data, int32_t length) override;

    // The player thread's periodic step: applies the connect result, times out a connect after 15 seconds,
    // and while connected flushes the outgoing queue and hands received bytes to the data report.
    virtual void service();

    [[nodiscard]] const std::string& host() const { return host_; }
    [[nodiscard]] int32_t port() const { return port_; }
    // The address connected to (known once a connect by name succeeded).
    [[nodiscard]] const SocketAddress& address() const { return targetAddress_; }
    [[nodiscard]] std::optional<AddressText> localAddress() const { return socket_.localAddressText(); }
    [[nodiscard]] std::optional<AddressText> remoteAddress() const { return socket_.remoteAddressText(); }
    [[nodiscard]] int32_t localPort() const { return socket_.localPort(); }
    [[nodiscard]] int32_t remotePort() const { return socket_.remotePort(); }

protected:
    // Pending statuses the I/O thread leaves for service.
    static constexpr int32_t kNothingPending = -1;
    static constexpr int32_t kConnectFailed = 0;
    static constexpr int32_t kConnectSucceeded = 3;

    [[nodiscard]] TcpSocket& socket() { return socket_; }
    void setPendingStatus(int32_t status) { pendingStatus_.store(status); }

    // The I/O thread's work. The plain form connects and switches the socket to non-blocking.
    virtual void runConnectBody();
    // The TCP connect of the I/O thread (by name or to the address); true when connected.
    [[nodiscard]] bool connectOnIoThread();
    // Whether received bytes wait: 1 yes, 0 no, -1 the query failed.
    [[nodiscard]] virtual int32_t incomingReadiness();
    // Reads what has arrived: the byte count, 0 when nothing complete has arrived yet, -1 when the connection
    // is over (closed by the peer or failed).
    [[nodiscard]] virtual int32_t readIncoming(uint8_t* buffer, int32_t size);
    // Stops the I/O thread (after closing the socket and signalling the wake-up event); every destructor of a
    // subclass whose connect body uses its members calls it first.
    void stopIoThread();
    // For subclasses whose I/O thread goes on working after the connect: their body waits on this event for
    // work, and tearing the connection down signals it.
    [[nodiscard]] PlatformEvent& wakeupEvent() { return wakeupEvent_; }

private:
    [[nodiscard]] bool startConnect(State state, std::string_view host, int32_t port, const SocketAddress* address);
    static void ioThreadEntry(void* self);
    void serviceConnected();

    TSafeThread ioThread_;
    bool connectToAddress_ = false;
    TcpSocket socket_;
    std::string host_;
    SocketAddress targetAddress_;
    int32_t port_ = -1;
    std::atomic<int32_t> pendingStatus_{kNothingPending};
    // Monotonic milliseconds when the connect started; 0 before.
    std::atomic<uint64_t> connectStartMillis_{0};
    PlatformEvent wakeupEvent_{&ioThread_};
};

}  // namespace platform
