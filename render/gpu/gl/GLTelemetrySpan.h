#pragma once

#include "render/gpu/gl/GLTelemetrySink.h"

namespace lumio {

// A telemetry span of the player, open for the object's life.
class GLTelemetrySpan final {
public:
    GLTelemetrySpan(GLTelemetrySink& sink, const char* key) : sink_(sink), key_(key) { sink_.beginTelemetrySpan(key_); }
    ~GLTelemetrySpan() { sink_.endTelemetrySpan(key_); }
    GLTelemetrySpan(const GLTelemetrySpan&) = delete;
    GLTelemetrySpan& operator=(const GLTelemetrySpan&) = delete;

private:
    GLTelemetrySink& sink_;
    const char* key_;
};

}  // namespace lumio
