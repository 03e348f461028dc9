#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/os/PlayerNetworkSettings.h"

namespace lumio {

// What a transport tells the telemetry session: the client connected or went, or sent bytes.
class TransportListener {
public:
    virtual void connected() = 0;
    virtual void disconnected() = 0;
    virtual void received(const uint8_t* bytes, size_t length) = 0;

protected:
    ~TransportListener() = default;
};

// The telemetry stream's connection to its profiling client: one stream socket that connects on an I/O
// thread of its own and is then serviced by poll on the player's thread. Bytes sent before the
// connection completes wait in the socket's queue; a failed connect, a read error or the client closing
// tells the listener "disconnected" (there is no reconnection).
class SocketTransport {
public:
    // A transport that connects to the client at host:port when asked.
    SocketTransport(std::string host, int32_t port);
    // Takes over a connected descriptor (-1: not connected).
    explicit SocketTransport(int32_t descriptor);
    // Closes the socket it still holds.
    ~SocketTransport();
    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

    void setListener(TransportListener* listener) { listener_ = listener; }
    [[nodiscard]] TransportListener* listener() const { return listener_; }
    // Starts connecting (a socket held before is closed); false when the connect cannot start.
    bool connect();
    // Runs on the socket's I/O thread when a connect that started has ended, either way (its result
    // reaches the listener at the next poll).
    void setConnectEndHandler(std::function<void()> handler) { connectEnded_ = std::move(handler); }
    [[nodiscard]] bool isConnected() const { return connected_; }
    // Queues the bytes and sends what the socket takes now; false without a socket.
    bool send(const uint8_t* bytes, size_t length);
    // Sends what the socket takes of the queue now.
    void flush();
    // The player's periodic step: the connect's result, the queue, and the client's bytes to received().
    void poll();
    // Bytes the client sent, handed to the listener.
    void received(const uint8_t* bytes, size_t length);
    // Closes the connection; the listener hears nothing of it (the session closing asked for it).
    void disconnect();

    [[nodiscard]] const std::string& host() const { return host_; }
    [[nodiscard]] int32_t port() const { return port_; }

private:
    class Connection;
    friend class Connection;
    // The socket's reports.
    void connectResult(bool succeeded);
    void connectionLost();

    platform::PlayerNetworkSettings network_;
    std::string host_;
    int32_t port_ = 0;
    bool connected_ = false;
    TransportListener* listener_ = nullptr;
    std::function<void()> connectEnded_;
    std::unique_ptr<Connection> socket_;
    // A socket let go while it was reporting: deleted at the next poll, once it has returned.
    std::unique_ptr<Connection> retired_;
};

}  // namespace lumio
