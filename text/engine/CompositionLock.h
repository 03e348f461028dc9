#pragma once

#include <condition_variable>
#include <mutex>

namespace lumio::text {

// Serialises text composition against the purge of the font caches. Composition waits for the
// lock; the purge, started from whichever thread changes the heap's memory status, only tries it.
class CompositionLock {
public:
    // True when the lock was taken; with tryOnly a lock held elsewhere answers false at once.
    [[nodiscard]] bool acquire(bool tryOnly);
    // Releases a lock that acquire took (acquired false does nothing).
    void release(bool acquired);

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool busy_ = false;
};

// Holds the lock for a scope, waiting for it.
class CompositionScope {
public:
    explicit CompositionScope(CompositionLock& lock) : lock_(lock), acquired_(lock.acquire(false)) {}
    ~CompositionScope() { lock_.release(acquired_); }
    CompositionScope(const CompositionScope&) = delete;
    CompositionScope& operator=(const CompositionScope&) = delete;

private:
    CompositionLock& lock_;
    bool acquired_;
};

}  // namespace lumio::text
