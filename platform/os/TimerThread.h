#pragma once

#include "platform/os/ThreadPrimitives.h"

#include <atomic>
#include <cstdint>

namespace platform {

// The object a timer thread calls on every tick.
class TimerThreadCallback {
public:
    virtual void timerTick() = 0;

protected:
    ~TimerThreadCallback() = default;
};

// The start record of one periodic timer thread. Writing 0 into the interval tells the thread to end.
struct TimerThreadRecord {
    std::atomic<uint32_t> intervalMicros{0};
    TimerThreadCallback* callback = nullptr;
    ThreadHandle thread{};
    bool hasThread = false;
};

// Stores the interval and the callback; the thread fields are the starter's.
TimerThreadRecord* initTimerThreadRecord(TimerThreadRecord* record, uint64_t intervalMicros,
                                         TimerThreadCallback* callback);

// Starts a thread that sleeps the interval and calls the callback, again and again, until the timer is
// stopped. Null when the thread could not be created.
[[nodiscard]] TimerThreadRecord* startTimerThread(uint32_t intervalMicros, TimerThreadCallback* callback);

// Ends the timer: returns once its thread has ended (one more tick may still happen), then frees the record.
void stopTimerThread(TimerThreadRecord* record);

[[nodiscard]] inline TimerThreadRecord* startPeriodicTimer(uint32_t intervalMicros, TimerThreadCallback* callback) {
    return startTimerThread(intervalMicros, callback);
}
inline void stopPeriodicTimer(TimerThreadRecord* record) { stopTimerThread(record); }

}  // namespace platform
