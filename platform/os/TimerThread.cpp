/*
 * Calls a callback periodically on a thread of its own. The starter allocates a record that the
 * loop and the caller share; its atomic interval carries the period in and later the request to
 * stop. Stopping joins before freeing, so the loop cannot touch a freed record.
 */
#include "platform/os/TimerThread.h"

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

void sleepMicros(uint32_t micros) {
    // Splitting keeps tv_nsec below one second: 2,500,000 gives 2 s and 500,000,000 ns. After a
    // signal, nanosleep has put the remaining time into span.
    timespec span{static_cast<time_t>(micros / 1'000'000), static_cast<long>(micros % 1'000'000) * 1000};
    while (nanosleep(&span, &span) != 0 && errno == EINTR) {
    }
}

void* runTimerLoop(void* argument) {
    auto* record = static_cast<TimerThreadRecord*>(argument);
    // The interval is read once; a later write only tells the loop to end.
    uint32_t interval = record->intervalMicros.load(std::memory_order_acquire);
    if (interval == 0) return nullptr;
    do {
        sleepMicros(interval);
        record->callback->timerTick();
    } while (record->intervalMicros.load(std::memory_order_acquire) != 0);
    return nullptr;
}

}  // namespace

TimerThreadRecord* initTimerThreadRecord(TimerThreadRecord* record, uint64_t intervalMicros,
                                         TimerThreadCallback* callback) {
    record->intervalMicros.store(static_cast<uint32_t>(intervalMicros), std::memory_order_release);
    record->callback = callback;
    return record;
}

TimerThreadRecord* startTimerThread(uint32_t intervalMicros, TimerThreadCallback* callback) {
    auto* record = initTimerThreadRecord(new TimerThreadRecord, intervalMicros, callback);
    if (!threadCreate(record->thread, nullptr, runTimerLoop, record)) {
        delete record;
        return nullptr;
    }
    record->hasThread = true;
    return record;
}

void stopTimerThread(TimerThreadRecord* record) {
    if (record == nullptr) return;
    if (record->hasThread) {
        record->intervalMicros.store(0, std::memory_order_release);
        // The sleep is not cut short, so this can take a whole interval plus the callback's time.
        pthread_join(record->thread, nullptr);
    }
    delete record;
}

}  // namespace platform
