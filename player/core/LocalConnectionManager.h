#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gc/GCRoot.h"

namespace pelgc {
class GC;
}

namespace platform {
class LocalConnectionArea;
class LocalConnectionStore;
}  // namespace platform

namespace lumio {

class LocalConnectionListener;
class LocalConnectionOutgoing;

// Joins a player's local-connection objects to one channel that every player of the machine (or of the
// user) sees: it registers their listening names, queues what they send, and once a frame exchanges at
// most one message each way with the channel's one message slot. Every registry and slot operation runs
// under the channel's lock, which other players and processes take too. A player has two managers, the
// machine-wide one and the per-user one, each over its own area.
//
// The manager keeps its listener and outgoing records alive (they live in the collected heap) and
// deletes them. A record it lets go of during a frame is deleted at the next frame's work, so that a
// listener that closes from inside its own delivery, an object that dies in a collection, or a message
// whose sender's "onStatus" runs a collection, never has its record freed under it.
class LocalConnectionManager {
public:
    LocalConnectionManager(pelgc::GC& gc, std::unique_ptr<platform::LocalConnectionArea> area);
    // Every listener's name is unregistered and every record deleted; the area detaches.
    ~LocalConnectionManager();
    LocalConnectionManager(const LocalConnectionManager&) = delete;
    LocalConnectionManager& operator=(const LocalConnectionManager&) = delete;

    // Registers the listener's name with its sandbox and version 3, retrying after the dead objects'
    // listeners had a chance to go (the zero-count table, then a full collection). On success the manager
    // owns the listener; false when the object already listens or the name stays taken (the caller then
    // deletes it).
    bool addListener(LocalConnectionListener& listener);
    // Unregisters the listener of the object the identity names; false when it has none or the name was
    // not registered.
    bool removeListener(const void* identity);
    // The version of the listener of the name that a sender of the sandbox reaches; 0 when none.
    [[nodiscard]] int32_t listenerVersion(std::string_view name, int32_t senderSandbox);
    // Queues a message; the manager owns it. A message longer than the channel's slot holds is not
    // queued: false, and the caller deletes it.
    bool queue(LocalConnectionOutgoing& message);

    // The frame's work: drop the gone objects' listeners and a stale waiting message, take the waiting
    // message when one of this manager's listeners is its target and deliver it, then write the first
    // queued message and tell its sender whether it went.
    void idle();
    // Unregisters and lets go of every listener whose object is gone.
    void sweepGoneListeners();

    // The channel's lock, recursive per thread; lock answers whether it was obtained.
    bool lock();
    void unlock();

private:
    // Shows the collector every record the manager holds.
    class Root final : public pelgc::GCRoot {
    public:
        Root(pelgc::GC& gc, const LocalConnectionManager& manager);
        bool trace(pelgc::GC* gc, std::size_t cursor) override;

    private:
        const LocalConnectionManager& manager_;
    };

    // Takes the listener out of the list: its name unregistered when the lock can be had, its record
    // deleted at the next frame's work. Answers the unregister result.
    bool retire(std::size_t index);
    // Deletes the retired listeners and the answered messages.
    void deleteRetired();
    [[nodiscard]] LocalConnectionListener* listenerNamed(std::string_view name) const;
    // Writes the first queued message when the slot is free.
    void sendQueued();

    pelgc::GC& gc_;
    std::unique_ptr<platform::LocalConnectionArea> area_;
    std::unique_ptr<platform::LocalConnectionStore> store_;
    // Newest first.
    std::vector<LocalConnectionListener*> listeners_;
    std::vector<LocalConnectionListener*> retired_;
    std::deque<LocalConnectionOutgoing*> outgoing_;
    // Messages taken from the queue whose sender was told the answer in this frame.
    std::vector<LocalConnectionOutgoing*> answered_;
    Root root_;
};

}  // namespace lumio
