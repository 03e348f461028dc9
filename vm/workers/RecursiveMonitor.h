#pragma once

#include "platform/os/ThreadPrimitives.h"

#include <cstdint>
#include <ctime>

namespace vexcore {

// A recursive mutex with a condition: the lock of a worker group, of a worker's shared state and of every
// wait list. lock() and the waits are safepoint-aware: a thread that takes part in its group's
// safepoints is marked blocked while it waits, so a safepoint never waits for it. A waiting thread holds
// the monitor exactly once.
class RecursiveMonitor {
public:
    RecursiveMonitor();
    virtual ~RecursiveMonitor();
    RecursiveMonitor(const RecursiveMonitor&) = delete;
    RecursiveMonitor& operator=(const RecursiveMonitor&) = delete;

    // False when the recursive mutex could not be created; such a monitor must not be used.
    [[nodiscard]] bool isInitialised() const { return initialised_; }

    void lock();
    [[nodiscard]] bool tryLock();
    void unlock();
    // Blocks on the mutex without telling the safepoint manager: for the manager's own monitor.
    void lockIgnoringSafepoints();

    void wait();
    // Relative wait; true when the time ran out. Any uint32 count of milliseconds is a valid wait.
    [[nodiscard]] bool timedWait(uint32_t millis);
    // Waits until the monitor is signalled or the monotonic-clock deadline passes (true).
    [[nodiscard]] bool waitUntil(const timespec& deadline);
    // The plain waits, for the safepoint manager's own monitor.
    void waitIgnoringSafepoints();
    [[nodiscard]] bool timedWaitIgnoringSafepoints(uint32_t millis);

    void signal();
    void broadcast();

    [[nodiscard]] platform::PlatformMutex& mutex() { return mutex_; }

private:
    platform::PlatformMutex mutex_;
    platform::PlatformCondition condition_;
    bool initialised_ = false;
};

// Holds a monitor for a scope (safepoint-aware acquisition).
class MonitorLock {
public:
    explicit MonitorLock(RecursiveMonitor& monitor) : monitor_(monitor) { monitor_.lock(); }
    ~MonitorLock() { monitor_.unlock(); }
    MonitorLock(const MonitorLock&) = delete;
    MonitorLock& operator=(const MonitorLock&) = delete;

private:
    RecursiveMonitor& monitor_;
};

}  // namespace vexcore
