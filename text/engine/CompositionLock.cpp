/*
 * A busy flag, guarded by a briefly held mutex, forms the lock.
 */
#include "text/engine/CompositionLock.h"

namespace lumio::text {

bool CompositionLock::acquire(bool tryOnly) {
    std::unique_lock guard(mutex_);
    // Rechecked after waking, since wakeups can be spurious.
    while (busy_) {
        if (tryOnly) return false;
        released_.wait(guard);
    }
    busy_ = true;
    return true;
}

void CompositionLock::release(bool acquired) {
    if (!acquired) return;
    {
        std::lock_guard guard(mutex_);
        busy_ = false;
    }
    // Notified outside the mutex so the woken waiter can take it.
    released_.notify_one();
}

}  // namespace lumio::text
