#include "platform/os/SpinLock.h"

#include <thread>

namespace platform {

void SpinLock::lockContended() noexcept {
    // The first exchange (in lock) found the lock held: wait for it to read free, then try again.
    for (unsigned spins = 0;;) {
        while (locked_.load(std::memory_order_relaxed)) {
            if (spins++ > 64) std::this_thread::yield();
        }
        ++spins;
        if (!locked_.exchange(true, std::memory_order_acquire)) return;
    }
}

}  // namespace platform
