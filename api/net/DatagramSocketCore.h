#pragma once

#include <cstdint>

#include "player/core/DatagramReceiver.h"
#include "vm/core/Atom.h"

struct addrinfo;

namespace lumio {
class CorePlayer;
}

namespace vexcore {

class EventDispatcherObject;
class MethodEnv;
class String;

// The socket logic of a DatagramSocket: argument checks, implicit binding, the platform receiver and
// the events. From its first bind until shutdown it holds the receiver the player made; a receiver that
// failed to bind stays, so the socket cannot be bound again, and a socket once shut down never binds
// again. "close" is dispatched when the socket shuts down without the script asking, once per receiver;
// close() itself dispatches nothing. Everything runs on the player's thread.
class DatagramSocketCore final : public lumio::DatagramReceiverClient {
public:
    // owner receives the events; null for a core that only answers questions.
    explicit DatagramSocketCore(EventDispatcherObject* owner) : owner_(owner) {}
    // Lets go of the receiver without an event (a collected socket dispatches nothing).
    ~DatagramSocketCore();
    DatagramSocketCore(const DatagramSocketCore&) = delete;
    DatagramSocketCore& operator=(const DatagramSocketCore&) = delete;

    // The script operations; each throws the script error of a refused call.
    void bind(MethodEnv* env, int32_t port, String* address);
    void connect(MethodEnv* env, String* address, int32_t port);
    void receive(MethodEnv* env);
    void close(MethodEnv* env);
    void send(MethodEnv* env, Atom bytes, uint32_t offset, uint32_t length, String* address, int32_t port);

    [[nodiscard]] bool connected() const { return connected_; }
    [[nodiscard]] bool bound() const { return bound_; }
    // Null (address) or 0 (port) without a receiver.
    [[nodiscard]] String* localAddress(MethodEnv* env) const;
    [[nodiscard]] String* remoteAddress(MethodEnv* env) const;
    [[nodiscard]] int32_t localPort() const { return receiver_ != nullptr ? receiver_->localPort() : 0; }
    [[nodiscard]] int32_t remotePort() const { return receiver_ != nullptr ? receiver_->remotePort() : 0; }
    // Whether the player offers UDP sockets to content: above API level 30.
    [[nodiscard]] static bool isSupported(const lumio::CorePlayer* player);

    // Closes the receiver and, when offerEvent and a "close" is pending, dispatches it; the core ends
    // closed.
    void shutdown(bool offerEvent);

    void datagramArrived(Datagram& datagram) override;
    void datagramFailed(int32_t errorId) override;
    void receiverClosed() override;

private:
    // Bind's checks and steps after the address is resolved.
    void bindResolved(MethodEnv* env, const addrinfo* addresses);
    // Binds to the wildcard address of the family, port 0 (the implicit bind of connect and send).
    void bindWildcard(MethodEnv* env, int32_t family);
    // The "close" of a shutdown the script did not ask for, then the closed state.
    void finishShutdown(bool offerEvent);

    EventDispatcherObject* owner_;
    lumio::DatagramReceiver* receiver_ = nullptr;
    bool connected_ = false;
    bool bound_ = false;
    bool closed_ = false;
    bool closeEventPending_ = true;
};

}  // namespace vexcore
