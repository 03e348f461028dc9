#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "player/core/NetworkASync.h"

namespace lumio {

class CorePlayer;
class PlatformFileManager;

// One file operation for a player's operation queue: run on the queue's worker with the worker's
// own file manager, then complete on the player's thread. An operation copies what the worker needs
// when it is made; the worker never sees script objects.
class AsyncOperation {
public:
    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual void run(PlatformFileManager& manager) = 0;
    // Not called for operations dropped by the player's shutdown or a cancel.
    virtual void complete() = 0;
    // On the player's thread, for an operation a cancel took off the queue before it ran.
    virtual void cancelled() {}

protected:
    // During run on the worker: hands deliver to the player's thread, where it runs before the
    // operation's completion; the player's shutdown drops it unrun.
    void postProgress(std::function<void()> deliver) {
        if (progressPoster_) progressPoster_(std::move(deliver));
    }

private:
    friend class AsyncOperationQueue;
    std::function<void(std::function<void()>)> progressPoster_;
};

// The asynchronous operations of one player, run one at a time in the order they were queued on a
// worker thread of the queue's own, each completed on the player's thread in that order. A player has
// one queue per lane: lane 0 serves the file operations, and a database connection that works in the
// background takes a lane of its own (newLane), so that its statements run in order beside them. While
// operations wait or run the queue is its player's background work, so that a host on a virtual clock
// waits for them. A queue left without work for the idle time-out, its completions all handled, closes
// itself, so that idle lanes hold no thread; the lane's next operation makes a new queue. The player's
// shutdown drops what still waits; the registry deletes the queue once its worker has ended.
class AsyncOperationQueue final : public NetworkASync {
public:
    // Queues operation on player's queue of lane, made with the lane's first operation; answers its ticket.
    static uint64_t enqueue(CorePlayer& player, std::unique_ptr<AsyncOperation> operation, uint64_t lane = 0);
    // Takes the operation of ticket off player's queue of file operations (lane 0) when it has not
    // started: it never runs.
    static void cancel(const CorePlayer& player, uint64_t ticket);
    // A lane number no queue has used yet.
    static uint64_t newLane();
    // Closes player's queue of lane, for an owner that has gone with nothing left queued (what still
    // waits is dropped, as at shutdown); a later operation for the lane makes a new queue.
    static void retire(const CorePlayer& player, uint64_t lane);

    // How long a worker waits without work before its queue ends: 10 seconds unless a test shortens it.
    static void setIdleTimeout(std::chrono::milliseconds timeout);

    [[nodiscard]] bool canDelete() const override { return isClosed() && finished_.load(std::memory_order_acquire); }
    // The player's shutdown: waiting operations are dropped; the worker ends after the running one,
    // which the close waits for.
    void close() override;
    void waitUntilDone(int32_t remainingMs, int32_t limitMs) override;

    // On the player's thread, in queue order.
    void deliver(std::unique_ptr<AsyncOperation> operation);
    // On the player's thread, after the worker's wait timed out: ends the queue when it is still idle.
    void endWhenIdle();

private:
    AsyncOperationQueue(CorePlayer& player, uint64_t lane);
    ~AsyncOperationQueue() override;

    struct Waiting {
        uint64_t ticket;
        std::unique_ptr<AsyncOperation> operation;
    };

    uint64_t add(std::unique_ptr<AsyncOperation> operation);
    [[nodiscard]] std::unique_ptr<AsyncOperation> takeWaiting(uint64_t ticket);
    void work();

    ASyncManager& manager_;
    const CorePlayer* owner_;
    const uint64_t lane_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Waiting> waiting_;
    bool running_ = false;
    bool stopping_ = false;
    // The worker's last wait timed out with nothing queued.
    bool idle_ = false;
    // Completions posted to the player's thread and not yet handled there.
    int32_t pendingCompletions_ = 0;
    // The worker has ended and touches nothing any more; read without the lock.
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace lumio
