#pragma once

#include <atomic>
#include <cstdint>

#include "player/core/DatagramReceiver.h"

struct addrinfo;

namespace ios {

// The platform datagram socket of a DatagramSocket: the receiver of its player, with the socket
// operations over one non-blocking BSD descriptor (-1 when none).
class CTDatagramSocket final : public lumio::DatagramReceiver {
public:
    CTDatagramSocket(lumio::ASyncManager& manager, lumio::CorePlayer* player);
    // Closes the descriptor it still holds.
    ~CTDatagramSocket() override;

    // Binds the first entry of the list that can be bound, skipping families other than IPv4 and IPv6;
    // an IPv6 socket accepts IPv6 only. False for a null list, when a descriptor exists already, or when
    // no entry binds.
    [[nodiscard]] bool bind(const addrinfo* addresses) override;
    // Connects to the first entry that accepts; false without a descriptor or an entry that accepts.
    [[nodiscard]] bool connect(const addrinfo* addresses) override;
    // Reads a datagram already waiting at once, else waits up to timeoutMs; the rest of a datagram longer
    // than `size` is dropped. Without a descriptor, on time-out or error: false, size 0, both endpoints
    // empty.
    [[nodiscard]] bool receive(void* buffer, int32_t& size, Endpoint& source, Endpoint& local, int32_t timeoutMs) override;
    // Closes the descriptor; true when the close succeeded.
    bool closeSocket() override;
    // Sends one datagram to the first entry of the list that takes it (a datagram too long for the path
    // stops at once), or on the connected socket without a list.
    [[nodiscard]] SendResult send(const void* data, size_t length, const addrinfo* addresses) override;

    // The peer's and the socket's own names. Without a descriptor or when the system cannot tell: empty,
    // port 0, false; a family other than IPv4 or IPv6 gives empty text and family 0 but answers true.
    [[nodiscard]] bool remoteAddress(Endpoint& endpoint) const override;
    [[nodiscard]] int32_t remotePort() const override;
    [[nodiscard]] bool localAddress(Endpoint& endpoint) const override;
    [[nodiscard]] int32_t localPort() const override;

    [[nodiscard]] int32_t descriptor() const { return descriptor_; }

private:
    int32_t descriptor_ = -1;
    // The socket's own name as receive reports it, asked of the system again only after a bind, connect
    // or close (those run on the player's thread and count nameGeneration_ up; receive runs on the
    // receive thread and alone touches the cached name).
    std::atomic<uint32_t> nameGeneration_{0};
    Endpoint localName_;
    uint32_t localNameGeneration_ = 0;
    bool localNameKnown_ = false;
};

// A new platform datagram socket registered with the player's receivers; the registry owns it.
[[nodiscard]] CTDatagramSocket* createDatagramSocket(lumio::CorePlayer& player);

}  // namespace ios
