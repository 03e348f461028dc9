#pragma once

#include <atomic>

namespace platform {

// A small test-and-test-and-set lock for short critical sections: the collector lock, the root list,
// the fixed allocator classes and the page heap's own lock. Not recursive.
class SpinLock {
public:
    SpinLock() = default;
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    // The uncontended case takes the lock inline; a held lock is waited for out of line.
    void lock() noexcept {
        if (!locked_.exchange(true, std::memory_order_acquire)) return;
        lockContended();
    }

    [[nodiscard]] bool tryLock() noexcept {
        return !locked_.load(std::memory_order_relaxed) && !locked_.exchange(true, std::memory_order_acquire);
    }

    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

    [[nodiscard]] bool isLocked() const noexcept { return locked_.load(std::memory_order_relaxed); }

    // std::lock_guard compatibility.
    bool try_lock() noexcept { return tryLock(); }

    // Holds the lock for a scope (for headers that should not pull in <mutex> for std::lock_guard).
    class Guard {
    public:
        explicit Guard(SpinLock& lock) noexcept : lock_(lock) { lock_.lock(); }
        ~Guard() { lock_.unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        SpinLock& lock_;
    };

private:
    // Spins until the lock is free and takes it, yielding the processor after the first 64 spins.
    void lockContended() noexcept;

    std::atomic<bool> locked_{false};
};

}  // namespace platform
