#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/system/Monitor.h"
#include "platform/system/PlatformCriticalSection.h"

namespace lumio {

class CorePlayer;
class NetworkASync;

// The process's registry of message receivers (one per process, in the process globals). Any thread may
// register, find and close receivers; the list and the id counter sit under the registry lock. When the
// registry lock and a player's message-queue lock are both needed, the registry lock comes first.
class ASyncManager {
public:
    // Times of the shutdown wait for receivers that are still busy.
    static constexpr int32_t kShutdownWaitLimitMs = 60000;
    static constexpr int32_t kShutdownPollMs = 20;

    ASyncManager() = default;
    // Deletes every receiver that may be deleted (serve without a player).
    ~ASyncManager();
    ASyncManager(const ASyncManager&) = delete;
    ASyncManager& operator=(const ASyncManager&) = delete;

    // The live receiver registered under id, else null (also for a closed one).
    [[nodiscard]] NetworkASync* find(int64_t id);
    // The receiver under id only when it is closed.
    [[nodiscard]] NetworkASync* findClosed(int64_t id);
    // Whether a receiver of player (of any player when player is null) is registered and not closed.
    [[nodiscard]] bool hasOpenReceiverOf(const CorePlayer* player);

    // Waits up to limitMs while receivers of player still do background work (a read or a fetch on a
    // thread of its own), so that a host on a virtual clock, whose frames take no time, sees that work
    // end before its next frame instead of racing it. True when none is busy at return.
    [[nodiscard]] bool waitWhileBusy(const CorePlayer& player, int32_t limitMs);
    // Background work of player that has no receiver (a texture upload on a worker thread): counted from
    // its start to its end, so that waitWhileBusy waits for it too. Any thread may call them.
    void beginBackgroundJob(const CorePlayer& player);
    void endBackgroundJob(const CorePlayer& player);
    // Waits, without a limit, until no player has a background job left: the process services such a
    // job may use (the worker pool) go only after it.
    void waitForAllBackgroundJobs();

    // Deletes the closed receivers whose canDelete answers true among those without a player, all of
    // them when player is null, and the player's own.
    void serve(CorePlayer* player);
    // Closes every receiver (process shutdown).
    void closeAll();
    // Stops the work of player's receivers, closes its message queue and closes the receivers, waiting
    // up to kShutdownWaitLimitMs for busy ones; then serves the registry for the player.
    void shutdownPlayer(CorePlayer& player);
    // The same stop and close of player's receivers, leaving its message queue open: the player goes on
    // with a new VM (its root movie is replaced).
    void cancelPlayerReceivers(CorePlayer& player);

    // Aborts the loads of owner: receivers whose stream's loader answers owner, and with byKey receivers
    // without a stream whose owner key is owner's (their second query is cancelled). The receivers are
    // chosen under the lock and served after it is released.
    void cancelForOwner(const void* owner, bool byKey);
    // Aborts every load of player that its loader does not report complete, releasing the lock around
    // each abort and finding its place again after it.
    void abortPlayerStreams(const CorePlayer& player);
    // The owner key of an owner: its address plus 2^63.
    [[nodiscard]] static uint64_t ownerKeyOf(const void* owner) {
        return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(owner)) + (uint64_t{1} << 63);
    }

    [[nodiscard]] platform::PlatformCriticalSection& lock() { return lock_; }
    // How many receivers are registered (closed ones included).
    [[nodiscard]] int32_t registeredCount();

private:
    friend class NetworkASync;
    // Takes the next id and links the receiver at the head of the list.
    void registerReceiver(NetworkASync& receiver);
    [[nodiscard]] NetworkASync* findLocked(int64_t id) const;
    // Whether a registered receiver answers matches(receiver), walking the list under the lock.
    template <typename Predicate>
    [[nodiscard]] bool anyReceiver(Predicate matches);
    // Whether the player has a background job or a receiver not done or with work waiting (one pass
    // under the lock).
    [[nodiscard]] bool isBusy(const CorePlayer& player);
    // Whether player (any player when null) has a background job; the caller holds the lock.
    [[nodiscard]] bool hasBackgroundJobLocked(const CorePlayer* player) const;
    // shutdownPlayer's work; closeQueue closes the player's message queue once the receivers are asked to stop.
    void stopPlayerReceivers(CorePlayer& player, bool closeQueue);

    NetworkASync* head_ = nullptr;
    platform::PlatformCriticalSection lock_;
    // The last id handed out; 64 bits so that ids are never reused within a run.
    int64_t counter_ = 0;
    // The players with background jobs running, one entry a job (under the lock).
    std::vector<const CorePlayer*> jobs_;
    // Closed receivers still registered: serve has nothing to do while there are none (every tick asks).
    std::atomic<int32_t> closedReceivers_{0};
    // Published each time a receiver's background work ends; its waiters look at the list again. The
    // registry lock is taken inside it, never the other way round.
    platform::Monitor<bool> receiverDone_;
};

// One background job of a player that is opened and closed again as often as needed, from any thread
// (closing it while it is not open does nothing): work that waits for an answer from outside.
class BackgroundJobHold {
public:
    BackgroundJobHold(ASyncManager& manager, const CorePlayer& player) : manager_(manager), player_(player) {}
    ~BackgroundJobHold() { close(); }
    BackgroundJobHold(const BackgroundJobHold&) = delete;
    BackgroundJobHold& operator=(const BackgroundJobHold&) = delete;

    void open();
    void close();

private:
    ASyncManager& manager_;
    const CorePlayer& player_;
    std::atomic<bool> open_{false};
};

}  // namespace lumio
