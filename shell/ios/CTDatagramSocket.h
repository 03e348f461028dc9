#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/system/TSafeThread.h"
#include "player/core/NetworkASync.h"

struct addrinfo;

namespace ios {

// The platform datagram socket of a DatagramSocket: a message receiver of its player with the record of
// its receive thread, and the socket operations over one non-blocking BSD descriptor (-1 when none).
// Address lists are resolver chains (numeric hosts, datagram sockets, UDP). Every operation reports
// failure through its result.
class CTDatagramSocket final : public lumio::NetworkASync {
public:
    // What send answers.
    enum class SendResult : int32_t { kSent = 0, kTooLong = 1, kFailed = 2 };
    // An address as text with its port and family (AF_INET, AF_INET6, or 0 for any other family).
    struct Endpoint {
        std::string address;
        int32_t port = 0;
        int32_t family = 0;
    };
    static constexpr int32_t kReceiveThreadKind = 0;

    CTDatagramSocket(lumio::ASyncManager& manager, lumio::CorePlayer* player);
    // Closes the descriptor it still holds.
    ~CTDatagramSocket() override;

    // Binds the first entry of the list that can be bound, skipping families other than IPv4 and IPv6;
    // an IPv6 socket accepts IPv6 only. False for a null list, when a descriptor exists already, or when
    // no entry binds.
    [[nodiscard]] bool bind(const addrinfo* addresses);
    // Connects to the first entry that accepts; false without a descriptor or an entry that accepts.
    [[nodiscard]] bool connect(const addrinfo* addresses);
    // Waits up to timeoutMs for a datagram and reads at most `size` bytes of it (the rest of a longer one
    // is dropped); `size` becomes the count read. The sender goes to `source`, the socket's own address to
    // `local`. Without a descriptor, on time-out or error: false, size 0, both endpoints empty.
    [[nodiscard]] bool receive(void* buffer, int32_t& size, Endpoint& source, Endpoint& local, int32_t timeoutMs);
    // Closes the descriptor; true when the close succeeded. The next wait of the receive thread then
    // fails.
    bool closeSocket();
    // The registry's close (the owner's destroy, the player's shutdown) closes the descriptor too.
    void close() override { (void)closeSocket(); }
    // Sends one datagram to the first entry of the list that takes it (a datagram too long for the path
    // stops at once), or on the connected socket without a list.
    [[nodiscard]] SendResult send(const void* data, size_t length, const addrinfo* addresses);

    // The peer's and the socket's own names. Without a descriptor or when the system cannot tell: empty,
    // port 0, false; a family other than IPv4 or IPv6 gives empty text and family 0 but answers true.
    [[nodiscard]] bool remoteAddress(Endpoint& endpoint) const;
    [[nodiscard]] int32_t remotePort() const;
    [[nodiscard]] bool localAddress(Endpoint& endpoint) const;
    [[nodiscard]] int32_t localPort() const;

    [[nodiscard]] int32_t descriptor() const { return descriptor_; }
    [[nodiscard]] platform::TSafeThread& receiveThread() { return receiveThread_; }

private:
    int32_t descriptor_ = -1;
    // The socket's own name as receive reports it, asked of the system again only after a bind, connect
    // or close (those run on the player's thread and count nameGeneration_ up; receive runs on the
    // receive thread and alone touches the cached name).
    std::atomic<uint32_t> nameGeneration_{0};
    Endpoint localName_;
    uint32_t localNameGeneration_ = 0;
    bool localNameKnown_ = false;
    platform::TSafeThread receiveThread_{kReceiveThreadKind};
};

// A new platform datagram socket registered with the player's receivers; the registry owns it.
[[nodiscard]] CTDatagramSocket* createDatagramSocket(lumio::CorePlayer& player);

}  // namespace ios
