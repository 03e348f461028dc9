#pragma once

#include "platform/os/PlayerNetworkSettings.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace platform {

// The base of the engine's stream connections: the connection state, the queue of bytes waiting to go out,
// and the reports that the script objects turn into events. Everything here runs on the player thread, except
// the idle flag, which the connection's own I/O thread clears while it works.
class SocketConnection {
public:
    enum class State : int32_t { closed = 0, connectingByName = 1, connectingToAddress = 2, connected = 3 };
    enum class DataKind : int32_t { data = 0, error = 1 };

    explicit SocketConnection(const PlayerNetworkSettings& player, State state = State::closed)
        : player_(player), state_(state) {}
    virtual ~SocketConnection() = default;
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    [[nodiscard]] State state() const { return state_; }
    // Moves to a new state and reports the change. Closed: a connect that never completed reports a failed
    // connect, a connection closed by the peer (not locally) reports the close; then the socket is closed and
    // the object is marked closed. Connected: reports a successful connect. Any state but closed clears the
    // closed mark. The same state changes nothing.
    void setState(State state, bool closedLocally);

    // Bytes to send once connected, in order.
    void queueOutgoing(const uint8_t* data, size_t length);
    [[nodiscard]] size_t pendingOutgoing() const { return outgoing_.size(); }
    // Sends as much of the queue as the connection takes now, while connected.
    void flushOutgoing();

    // The player deletes a closed connection only while it is idle (no I/O thread works for it).
    [[nodiscard]] bool isIdle() const { return idle_.load(); }
    [[nodiscard]] bool isClosed() const { return closed_; }

    // Closes the connection's socket.
    virtual void close() = 0;
    // One send on the connection: the bytes taken, or -1.
    [[nodiscard]] virtual int32_t write(const void* data, int32_t length) = 0;

protected:
    void setIdle(bool idle) { idle_.store(idle); }
    [[nodiscard]] const PlayerNetworkSettings& player() const { return player_; }

    // Reports to the script object.
    virtual void onConnectResult(bool connected) = 0;
    virtual void onPeerClosed() = 0;
    // Received bytes (kind data), or a failed readiness query (kind error, no bytes).
    virtual void onData(DataKind kind, const uint8_t* data, int32_t count) = 0;

private:
    const PlayerNetworkSettings& player_;
    State state_;
    std::vector<uint8_t> outgoing_;
    std::atomic<bool> idle_{true};
    bool closed_ = false;
};

}  // namespace platform
