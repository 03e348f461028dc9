#pragma once

#include <cstdint>
#include <optional>

namespace lumio {

// The ".player.cpu" figure of a player's telemetry: the process's CPU use in processors (1.0 is one
// processor fully busy) between two samples at least 100001 microseconds of the session apart.
class TelemetryCpuMeter {
public:
    static constexpr uint64_t kMinimumIntervalMicros = 100001;

    // Starts at a session time with the process's CPU time per core (seconds) then.
    TelemetryCpuMeter(uint64_t nowMicros, double cpuSecondsPerCore, int32_t cpuCount)
        : lastStamp_(nowMicros), lastCpuTime_(cpuSecondsPerCore), cpuCount_(cpuCount) {}

    // Whether the interval has passed since the last sample: before, a sample gives nothing, so the CPU
    // time need not be read.
    [[nodiscard]] bool due(uint64_t nowMicros) const {
        return nowMicros >= lastStamp_ && nowMicros - lastStamp_ >= kMinimumIntervalMicros;
    }
    // The figure to write: none before the interval has passed, nor when it equals the last one.
    [[nodiscard]] std::optional<double> sample(uint64_t nowMicros, double cpuSecondsPerCore);

private:
    uint64_t lastStamp_;
    double lastCpuTime_;
    double lastValue_ = 0;
    int32_t cpuCount_;
};

}  // namespace lumio
