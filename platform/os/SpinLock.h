#pragma once

#include <atomic>
#include <thread>

namespace platform {

// A small test-and-test-and-set lock for short critical sections: the collector lock, the root list,
// the fixed allocator classes and the page heap's own lock. Not recursive.
class SpinLock {
public:
    SpinLock() = default;
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    void lock() noexcept {
        for (unsigned spins = 0;; ++spins) {
            if (!locked_.exchange(true, std::memory_order_acquire)) return;
            while (locked_.load(std::memory_order_relaxed)) {
                if (spins++ > 64) std::this_thread::yield();
            }
        }
    }

    [[nodiscard]] bool tryLock() noexcept {
        return !locked_.load(std::memory_order_relaxed) && !locked_.exchange(true, std::memory_order_acquire);
    }

    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

    [[nodiscard]] bool isLocked() const noexcept { return locked_.load(std::memory_order_relaxed); }

    // std::lock_guard compatibility.
    bool try_lock() noexcept { return tryLock(); }

private:
    std::atomic<bool> locked_{false};
};

}  // namespace platform
