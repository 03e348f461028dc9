#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/TSafeThread.h"
#include "player/core/NetworkASync.h"

struct addrinfo;

namespace lumio {

class DatagramReceiver;

// What a datagram receiver reports to the socket it belongs to, on the player's thread.
class DatagramReceiverClient {
public:
    struct Datagram;
    // A datagram of at least one byte arrived.
    virtual void datagramArrived(Datagram& datagram) = 0;
    // An error reported after the fact (a datagram too long to send).
    virtual void datagramFailed(int32_t errorId) = 0;
    // The receiver closes while still linked (the player shuts its receivers down); it has unlinked
    // itself already.
    virtual void receiverClosed() = 0;

protected:
    ~DatagramReceiverClient() = default;
};

// The receiving half of a UDP socket: a message receiver of its player that owns the platform socket and
// the thread that waits on it. The thread posts every datagram to the player's thread, where it reaches
// the linked client; a receiver closed or unlinked meanwhile drops it. The socket operations are the
// platform's (a derived class); all but receive run on the player's thread.
class DatagramReceiver : public NetworkASync {
public:
    // An address as text with its port and family (AF_INET, AF_INET6, or 0 for any other family).
    struct Endpoint {
        std::string address;
        int32_t port = 0;
        int32_t family = 0;
    };
    // What send answers.
    enum class SendResult : int32_t { kSent = 0, kTooLong = 1, kFailed = 2 };
    // The largest datagram delivered whole, and the receive thread's wait between checks for its end.
    static constexpr int32_t kReceiveBufferSize = 65536;
    static constexpr int32_t kReceiveWaitMs = 100;
    // How long closing waits for the receive thread to end.
    static constexpr uint32_t kStopWaitMs = 2000;

    DatagramReceiver(ASyncManager& manager, CorePlayer* player);
    ~DatagramReceiver() override;

    void link(DatagramReceiverClient* client) { client_ = client; }
    void unlink() { client_ = nullptr; }
    [[nodiscard]] DatagramReceiverClient* client() const { return client_; }

    // Starts the receive thread unless it runs; false when it could not start.
    [[nodiscard]] bool startReceiving();
    [[nodiscard]] bool isReceiving() const { return threadStarted_; }
    // Posts an error for the client, delivered on a later turn of the player's thread.
    void postError(int32_t errorId);

    // Deleted once closed and its thread has ended. Waiting for datagrams is not background work: the
    // receiver stays done meanwhile, so a host on virtual time never waits for one to come.
    [[nodiscard]] bool canDelete() const override {
        return isClosed() && threadEnded_.load(std::memory_order_acquire);
    }
    // The registry's close (the client's shutdown, the player's): a linked client hears of it first;
    // then the thread is stopped and the socket closed.
    void close() final;

    // ---- The platform socket ------------------------------------------------------------------------
    // Address lists are resolver chains (numeric hosts, datagram sockets, UDP); each operation reports
    // failure through its result.
    [[nodiscard]] virtual bool bind(const addrinfo* addresses) = 0;
    [[nodiscard]] virtual bool connect(const addrinfo* addresses) = 0;
    // Waits up to timeoutMs for a datagram and reads at most `size` bytes of it; `size` becomes the count
    // read, the sender goes to `source` and the socket's own address to `local`. False on time-out or
    // error. Called on the receive thread only.
    [[nodiscard]] virtual bool receive(void* buffer, int32_t& size, Endpoint& source, Endpoint& local,
                                       int32_t timeoutMs) = 0;
    virtual bool closeSocket() = 0;
    // Without a list, on the connected socket.
    [[nodiscard]] virtual SendResult send(const void* data, size_t length, const addrinfo* addresses) = 0;
    [[nodiscard]] virtual bool remoteAddress(Endpoint& endpoint) const = 0;
    [[nodiscard]] virtual int32_t remotePort() const = 0;
    [[nodiscard]] virtual bool localAddress(Endpoint& endpoint) const = 0;
    [[nodiscard]] virtual int32_t localPort() const = 0;

private:
    static void receiveEntry(void* receiver);
    void receiveLoop();

    DatagramReceiverClient* client_ = nullptr;
    bool threadStarted_ = false;
    std::atomic<bool> threadEnded_{true};
    // Last, so that it is destroyed first: its destructor waits for a body that still uses the fields.
    platform::TSafeThread receiveThread_;
};

// One received datagram as the client gets it.
struct DatagramReceiverClient::Datagram {
    std::vector<uint8_t> bytes;
    DatagramReceiver::Endpoint source;
    DatagramReceiver::Endpoint local;
};

}  // namespace lumio
