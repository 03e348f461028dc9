/*
 * Measures CPU use against a baseline that moves at each due sample, even when an unchanged figure
 * is withheld.
 */
#include "services/misc/TelemetryCpuMeter.h"

namespace lumio {

std::optional<double> TelemetryCpuMeter::sample(uint64_t nowMicros, double cpuSecondsPerCore) {
    if (!due(nowMicros)) return std::nullopt;
    // With 4 cores, 0.05 s more per core over 200000 microseconds gives 0.05 / 200000 * 1000000 *
    // 4 = 1.0.
    const double value = (cpuSecondsPerCore - lastCpuTime_) / static_cast<double>(nowMicros - lastStamp_) * 1000000.0 *
                         static_cast<double>(cpuCount_);
    lastStamp_ = nowMicros;
    lastCpuTime_ = cpuSecondsPerCore;
    if (value == lastValue_) return std::nullopt;
    lastValue_ = value;
    return value;
}

}  // namespace lumio
