#pragma once

namespace lumio {

// Where the GL device reports to the player's telemetry stream: string metrics, written only while
// telemetry is active, and timed spans (".rend.screen", ...), which nest. Reports nothing by default.
class GLTelemetrySink {
public:
    virtual ~GLTelemetrySink() = default;
    [[nodiscard]] virtual bool telemetryActive() const { return false; }
    virtual void writeMetric(const char* /*name*/, const char* /*value*/) {}
    virtual void beginTelemetrySpan(const char* /*key*/) {}
    virtual void endTelemetrySpan(const char* /*key*/) {}
};

}  // namespace lumio
