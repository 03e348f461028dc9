#pragma once

#include "platform/os/ThreadPrimitives.h"

#include <cstdint>

namespace platform {

// An auto-reset event: one signal releases one wait; a signal given before the wait is consumed by the
// next wait at once.
class PlatformEvent {
public:
    static constexpr uint32_t kWaitForever = 0xFFFFFFFF;

    explicit PlatformEvent(void* owner = nullptr);
    ~PlatformEvent();
    PlatformEvent(const PlatformEvent&) = delete;
    PlatformEvent& operator=(const PlatformEvent&) = delete;

    void signal();

    // Waits until signalled (consuming the signal: answers false) or until the time-out passed (answers
    // true; the event stays as it was). kWaitForever waits without a time-out.
    [[nodiscard]] bool wait(uint32_t timeoutMillis);

    // Clears the signal without taking the event's mutex.
    void reset() { signalled_ = false; }

    [[nodiscard]] void* owner() const { return owner_; }

private:
    void* owner_;
    PlatformCondition condition_;
    PlatformMutex mutex_;
    bool signalled_ = false;
};

}  // namespace platform
