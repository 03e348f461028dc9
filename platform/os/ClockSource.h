#pragma once

#include <cstdint>

namespace platform {

// Where the engine's clocks read the time. Without an installed source they read the system's clocks;
// a host that plays at a fixed frame rate installs its own so that every run sees the same times.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Monotonic nanoseconds: the interval clock, the media clock and the tick counter.
    [[nodiscard]] virtual uint64_t monotonicNanos() const = 0;
    // Nanoseconds since 1970-01-01 UTC: the time of day.
    [[nodiscard]] virtual uint64_t wallClockNanos() const = 0;
};

// Installs the source every clock of Clocks.h reads from then on, with the interval clock's origin at its
// present time; null goes back to the system's clocks (the origin unset again). The source must outlive its
// installation.
void installClockSource(const ClockSource* source);

// The system's monotonic clock in microseconds, whatever source is installed: the one clock that measures
// real time (the script-timeout watchdog's and busy waits).
[[nodiscard]] uint64_t realMonotonicMicros();

}  // namespace platform
