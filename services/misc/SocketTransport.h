#pragma once

#include <cstddef>
#include <cstdint>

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

// The telemetry stream's connection to its profiling client: one connected stream socket. The owner
// reads the socket and passes what arrives to received(); sends go out whole or fail.
class SocketTransport {
public:
    // Takes over a connected descriptor (-1: not connected).
    explicit SocketTransport(int32_t descriptor) : descriptor_(descriptor) {}
    // Closes the descriptor it still holds.
    ~SocketTransport();
    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

    void setListener(TransportListener* listener) { listener_ = listener; }
    [[nodiscard]] TransportListener* listener() const { return listener_; }
    [[nodiscard]] bool isConnected() const { return descriptor_ >= 0; }
    // Sends every byte; false (and the connection is dropped) when the socket refuses.
    bool send(const uint8_t* bytes, size_t length);
    // Bytes read from the socket by its owner, handed to the listener.
    void received(const uint8_t* bytes, size_t length);
    // Closes the connection; the listener hears nothing of it (the session closing asked for it).
    void disconnect();

private:
    int32_t descriptor_;
    TransportListener* listener_ = nullptr;
};

}  // namespace lumio
