#pragma once

#include <cstdint>

namespace lumio {

class MetricRecord;

// What Stage3D needs of the player's telemetry: whether its stream is connected and capturing 3D
// calls, and the three ways values leave. The player's telemetry object implements it; a core
// without one (the default) writes nothing.
class Stage3DTelemetry {
public:
    virtual ~Stage3DTelemetry() = default;

    // The stream is connected (a session is active).
    [[nodiscard]] virtual bool connected() const = 0;
    // Connected, and the session's 3D capture is on.
    [[nodiscard]] virtual bool capturing3D() const = 0;
    // One named record through the stream's AMF3 writer.
    virtual void writeMetric(const char* metricName, const MetricRecord& record) = 0;
    // One named number.
    virtual void writeValue(const char* metricName, int64_t value) = 0;
    // The number, only when it differs from the one last sent under `slot`.
    virtual void writeIfChanged(uint32_t slot, const char* metricName, double value) = 0;
};

}  // namespace lumio
