#include "platform/os/Clocks.h"
#include "platform/os/ClockSource.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace platform {

namespace {

constexpr uint64_t kNanosPerSecond = 1'000'000'000;
constexpr double kTimerWrap = 2147483648.0;  // 2^31 milliseconds

std::atomic<uint64_t> timerBaseMicros{0};
std::atomic<const ClockSource*> installedSource{nullptr};

uint64_t readSystemNanos(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<uint64_t>(now.tv_sec) * kNanosPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

// The installed source's reading, else the system clock's.
uint64_t readNanos(clockid_t clock) {
    const ClockSource* source = installedSource.load(std::memory_order_acquire);
    if (source == nullptr) return readSystemNanos(clock);
    return clock == CLOCK_REALTIME ? source->wallClockNanos() : source->monotonicNanos();
}

}  // namespace

// The interval clock starts again at the installed source's present time (its origin is unset when the
// system's clocks come back), so that scripts never see the difference of two different clocks.
void installClockSource(const ClockSource* source) {
    installedSource.store(source, std::memory_order_release);
    timerBaseMicros.store(source != nullptr ? source->monotonicNanos() / 1000 : 0, std::memory_order_relaxed);
}

uint64_t realMonotonicMicros() { return readSystemNanos(CLOCK_MONOTONIC) / 1000; }

void initTimerBase() {
    uint64_t unset = 0;
    timerBaseMicros.compare_exchange_strong(unset, mediaMicros());
}

int32_t timerMillisFromMicros(uint64_t elapsedMicros) {
    // Fold the elapsed time into [0, 2^31) milliseconds, then round to the nearest millisecond.
    double millis = std::fmod(static_cast<double>(elapsedMicros) * 0.001, kTimerWrap);
    double rounded = std::round(millis);
    // A value just below the wrap rounds up to 2^31, which is the wrap itself.
    if (rounded >= kTimerWrap) rounded = 0;
    return static_cast<int32_t>(rounded);
}

int32_t getTimerMillis() {
    return timerMillisFromMicros(mediaMicros() - timerBaseMicros.load(std::memory_order_relaxed));
}

uint64_t mediaMicros() { return readNanos(CLOCK_MONOTONIC) / 1000; }

double wallClockMillis() { return static_cast<double>(readNanos(CLOCK_REALTIME)) / 1e6; }

uint64_t epochMillis() { return readNanos(CLOCK_REALTIME) / 1'000'000; }

double dateNowMillis() { return std::floor(wallClockMillis()); }

uint64_t machAbsoluteTime() { return readNanos(CLOCK_MONOTONIC); }

// The tick counter counts nanoseconds of the monotonic clock.
uint64_t tickFrequency() { return kNanosPerSecond; }

// A busy wait measures real time: on a clock that only moves between frames it would never end.
void spinWaitTicks(uint32_t ticks) {
    uint64_t until = readSystemNanos(CLOCK_MONOTONIC) + ticks;
    while (readSystemNanos(CLOCK_MONOTONIC) < until) {
    }
}

uint32_t sixtiethsSinceBoot() { return static_cast<uint32_t>(machAbsoluteTime() / (tickFrequency() / 60)); }

}  // namespace platform
