#pragma once

#include "vm/bytearray/FixedHeapCounted.h"
#include "vm/workers/BlockingOutcome.h"
#include "vm/workers/RecursiveMonitor.h"
#include "vm/workers/WaitList.h"

#include <atomic>
#include <cstdint>

namespace vexcore {

class WorkerContext;

// The state of a script Mutex, shared by the Mutex objects of every worker that holds it. Locking is
// first come, first served among the waiting threads and re-entrant for the owner, which takes the
// underlying mutex once however often it locks.
//
// Invariant: owner and lockCount change only while the underlying mutex is held; lockCount is 0 exactly
// when there is no owner.
class MutexState : public FixedHeapCounted {
public:
    MutexState() = default;

    // False when the underlying mutex could not be made (the Mutex constructor then fails).
    [[nodiscard]] bool isInitialised() const { return mutex_.isInitialised(); }

    // Waits its turn, then holds the mutex. caller: the calling thread's worker (null: nothing happens).
    [[nodiscard]] BlockingOutcome lock(WorkerContext* caller);
    // Holds the mutex when that needs no wait and nobody waits for it; the owner always succeeds.
    [[nodiscard]] bool tryLock();
    // Undoes one lock of the owner; the last one releases the mutex and wakes the waiting lockers. False
    // when the calling thread is not the owner.
    [[nodiscard]] bool unlock();

    [[nodiscard]] bool isHeldByCurrentThread() const;
    [[nodiscard]] int64_t lockCount() const { return lockCount_; }

private:
    friend class ConditionState;

    // Registered on the list: waits until this waiter heads the queue and takes the underlying mutex.
    // False when interrupted.
    [[nodiscard]] bool acquireInTurn(Waiter& waiter);
    void becomeOwner(int64_t count);
    // Gives the mutex up entirely (for a condition wait); answers the count to restore.
    [[nodiscard]] int64_t releaseForWait();

    RecursiveMonitor mutex_;
    int64_t lockCount_ = 0;
    std::atomic<uintptr_t> owner_{0};
    WaitList lockers_;
};

}  // namespace vexcore
