#pragma once

#include <atomic>
#include <thread>

#include "vm/workers/WaitList.h"

namespace vexcore::testing {

// Lets the test thread go on once the given number of threads wait on the list. The waiters publish
// themselves under the list's monitor, so this is the list's own state, not a guess about timing.
inline void awaitWaiters(const WaitList& list, int32_t count) {
    while (list.waitingCount() < count) std::this_thread::yield();
}

// A flag one thread raises and another waits for.
class Latch {
public:
    void open() { opened_.store(true, std::memory_order_release); opened_.notify_all(); }
    void wait() const { opened_.wait(false, std::memory_order_acquire); }
    [[nodiscard]] bool isOpen() const { return opened_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> opened_{false};
};

}  // namespace vexcore::testing
