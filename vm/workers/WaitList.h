#pragma once

#include "vm/workers/RecursiveMonitor.h"
#include "vm/workers/WaitNode.h"

#include <atomic>
#include <cstdint>

namespace vexcore {

// The queue of threads blocked on one shared object (a mutex, a condition, a message channel), first
// come first served. A registered thread holds the list's monitor except while it waits, and its worker
// records the list as the wait it is blocked in, so that terminating the worker can mark and wake it.
//
// Invariant: every node in the queue belongs to a thread that is registered; `pending` counts the marks
// of an interruption broadcast not yet consumed, and only marked nodes' threads consume them.
class WaitList : public RecursiveMonitor {
public:
    static constexpr int64_t kNoTimeout = -1;

    WaitList() = default;

    // Enters the queue (at its tail) and takes the list's monitor, which stays held until unregister.
    void registerWaiter(Waiter& waiter);
    // Leaves the queue wherever the node is, releases the monitor and clears the worker's blocked-on list.
    void unregisterWaiter(Waiter& waiter);

    // Waits (registered) until a notification reaches the node, the time runs out (millis, or kNoTimeout),
    // or the worker is interrupted: sets the waiter's timedOut and interrupted.
    void wait(Waiter& waiter, int64_t timeoutMillis);

    // Lets the first queued waiter not yet picked by a notifyOne go on.
    void notifyOne();
    // Lets every queued waiter go on.
    void notifyAll();
    // notifyOne without waiting for an interruption broadcast to be consumed (a channel's send).
    void signal();
    // notifyAll without that wait: safe to call while registered on this list (a message channel, whose
    // senders and receivers wait on one list, wakes them all and each re-checks what it waits for).
    void signalAll();
    // Marks every queued waiter and wakes them; each finds out whether it was its worker that stopped.
    void interrupt();

    [[nodiscard]] bool hasWaiters() const { return waitingCount() != 0; }
    // The number of threads inside a wait on this list.
    [[nodiscard]] int32_t waitingCount() const { return waiting_.load(std::memory_order_acquire); }
    // Whether the waiter's node is the head of the queue (call while registered).
    [[nodiscard]] bool isHead(const Waiter& waiter) const { return head_ == &waiter.node; }

private:
    void append(WaitNode& node);
    void unlink(WaitNode& node);
    // Waits until the marks of a previous interruption broadcast are consumed (monitor held).
    void waitForPendingMarks();
    void notifyFirst();
    void notifyEvery();

    std::atomic<int32_t> waiting_{0};
    int32_t pending_ = 0;
    WaitNode* head_ = nullptr;
    WaitNode* tail_ = nullptr;
};

}  // namespace vexcore
