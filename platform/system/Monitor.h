#pragma once

#include "platform/system/ConditionOnLock.h"
#include "platform/system/CriticalSectionLock.h"
#include "platform/system/TMutex.h"

#include <chrono>
#include <cstdint>

namespace platform {

// A state shared between threads with the mutex that guards it and the condition its waiters sleep on
// (a worker's queue state, for example). Publishing takes the lock before it wakes the waiters, so a
// waiter that has tested the state under the lock cannot miss the change.
template <typename State>
class Monitor {
public:
    explicit Monitor(State initial = State{}) : state_(initial) {}
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    [[nodiscard]] TMutex& mutex() { return mutex_; }

    // The state as read under the lock.
    [[nodiscard]] State state() {
        CriticalSectionLock hold(mutex_);
        return state_;
    }

    // Stores the state under the lock and wakes every waiter.
    void publish(State state) {
        CriticalSectionLock hold(mutex_);
        state_ = state;
        condition_.notify_all();
    }

    // Waits until accepts(state) holds; false when millis ran out first (kWaitForever waits without
    // limit). The caller must not hold the mutex.
    template <typename Predicate>
    [[nodiscard]] bool waitUntil(Predicate accepts, uint32_t millis = kWaitForever) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(millis);
        CriticalSectionLock hold(mutex_);
        while (!accepts(state_)) {
            uint32_t left = kWaitForever;
            if (millis != kWaitForever) {
                // Rounded up, so that a wait never ends before its deadline.
                const auto remaining =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                if (remaining.count() <= 0) return false;
                left = static_cast<uint32_t>(remaining.count());
            }
            (void)waitConditionOnLock(condition_, mutex_, left);
        }
        return true;
    }

private:
    TMutex mutex_;
    LockCondition condition_;
    State state_;
};

}  // namespace platform
