#pragma once

#include "vm/bytearray/FixedHeapCounted.h"
#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/BlockingOutcome.h"
#include "vm/workers/MutexState.h"
#include "vm/workers/WaitList.h"

#include <cstdint>
#include <optional>

namespace vexcore {

class WorkerContext;

// The state of a script Condition: its mutex's state and the queue of waiting threads. Woken waiters
// leave in the order in which they began to wait.
class ConditionState : public FixedHeapCounted {
public:
    explicit ConditionState(MutexState& mutex) : mutex_(&mutex) {}

    [[nodiscard]] MutexState& mutex() const { return *mutex_; }

    // The wait in milliseconds for a script timeout: -1 waits without limit; other negatives are invalid
    // (nothing); not-a-number waits 0; fractions round up; values beyond the int32 range wait 2147483647.
    [[nodiscard]] static std::optional<int64_t> timeoutMillis(double timeout);

    // Releases the mutex, waits for a notification or the timeout (WaitList::kNoTimeout for none), and
    // holds the mutex again as before: kDone when notified, kTimedOut when the time ran out. An
    // interrupted wait returns without the mutex.
    [[nodiscard]] BlockingOutcome wait(int64_t timeoutMillis, WorkerContext* caller);
    // Let the first waiter (notify) or every waiter (notifyAll) go on. kNotOwner unless the calling
    // thread holds the mutex.
    [[nodiscard]] BlockingOutcome notify();
    [[nodiscard]] BlockingOutcome notifyAll();

private:
    FixedHeapRef<MutexState> mutex_;
    WaitList waiters_;
};

}  // namespace vexcore
