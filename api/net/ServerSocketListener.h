#pragma once

#include <atomic>
#include <cstdint>

#include "platform/system/TSafeThread.h"
#include "player/core/NetworkASync.h"

struct addrinfo;

namespace vexcore {
class ServerSocketObject;
}

namespace lumio {

// The listening descriptor of one ServerSocket and its accept thread. Accepted connections go to the
// player's thread as messages; one that finds the script side gone (the object let go of its listener,
// or the receiver was closed before delivery) is closed there, never leaked. The registry deletes the
// listener once it is closed and its thread has ended.
class ServerSocketListener final : public NetworkASync {
public:
    // How long the accept thread waits after a failed accept at most: the wait doubles from 1 ms, so a
    // persistent failure (out of descriptors, say) costs a wake-up every 100 ms instead of a spin.
    static constexpr int32_t kMaxAcceptBackoffMs = 100;

    ServerSocketListener(ASyncManager& manager, CorePlayer* player, vexcore::ServerSocketObject& owner);
    ~ServerSocketListener() override;

    // Creates the socket of the address (IPv6 addresses accept IPv6 only) and binds it. False when any
    // step fails; the new socket is closed again.
    [[nodiscard]] bool bind(const addrinfo* address);
    // Listens with the backlog (128 for 0 or less) and starts the accept thread, which accepts until the
    // listener is closed. False when the thread could not start.
    [[nodiscard]] bool startAccepting(int32_t backlog);

    [[nodiscard]] vexcore::ServerSocketObject* owner() const { return owner_; }
    void unlink() { owner_ = nullptr; }
    [[nodiscard]] int32_t descriptor() const { return descriptor_; }

    // Deleted once closed and its thread has ended. Waiting for a connection is not background work: the
    // receiver stays done meanwhile, so a host on virtual time never waits for a connection to come. One
    // that has come is: from its arrival in the listener's queue until its message is posted, so that
    // such a host delivers it in the frame after it came, however late the accept thread runs.
    [[nodiscard]] bool canDelete() const override { return isClosed() && threadEnded_.load(std::memory_order_acquire); }
    // A connection waits in the queue of a listener the script has not closed (asked on the player's
    // thread, which closes the listener: the descriptor is open until then).
    [[nodiscard]] bool hasWorkWaiting() const override;

    // The registry's close (the object's close, or the player's shutdown): the linked object closes
    // first; then the descriptor is shut down, which wakes a blocked accept, and released by the thread
    // (or here when no thread runs).
    void close() override;

private:
    static void acceptEntry(void* listener);
    void acceptLoop();

    int32_t descriptor_ = -1;
    vexcore::ServerSocketObject* owner_;
    std::atomic<bool> stopping_{false};
    bool threadStarted_ = false;
    std::atomic<bool> threadEnded_{true};
    // Last, so that it is destroyed first: its destructor waits for a body that still uses the fields.
    platform::TSafeThread acceptThread_;
};

}  // namespace lumio
