#pragma once

#include <cstdint>

namespace platform {

// The engine's clocks. The interval clock and the tick counter run on the monotonic clock, so they never
// jump with the wall clock; the wall-clock readings are the time of day.

// Records the interval clock's origin (once; later calls keep the first origin). The player set-up calls it.
void initTimerBase();

// Milliseconds since initTimerBase, as the 32-bit interval clock that scripts see. It counts up to
// 2^31 - 1 and then starts again from 0, so it never turns negative.
[[nodiscard]] int32_t getTimerMillis();

// The interval clock for a given number of elapsed microseconds (the arithmetic behind getTimerMillis).
[[nodiscard]] int32_t timerMillisFromMicros(uint64_t elapsedMicros);

// Monotonic time in whole microseconds.
[[nodiscard]] uint64_t mediaMicros();

// Wall-clock milliseconds since 1970-01-01 UTC, with the fraction.
[[nodiscard]] double wallClockMillis();

// Whole wall-clock milliseconds since 1970-01-01 UTC.
[[nodiscard]] uint64_t epochMillis();

// Wall-clock milliseconds since 1970-01-01 UTC with the fraction dropped: what the script Date reads.
[[nodiscard]] double dateNowMillis();
[[nodiscard]] inline double currentDateMillis() { return dateNowMillis(); }

// The raw tick counter and its rate.
[[nodiscard]] uint64_t machAbsoluteTime();
[[nodiscard]] uint64_t tickFrequency();

// Busy-waits until the tick counter has advanced by the given number of ticks.
void spinWaitTicks(uint32_t ticks);

// The tick counter in 1/60-second units.
[[nodiscard]] uint32_t sixtiethsSinceBoot();

}  // namespace platform
