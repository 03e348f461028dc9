#pragma once

#include "render/gpu/gl/GLDisplayView.h"

namespace lumio {

// A telemetry span of the view's player, open for the object's life.
class GLTelemetrySpan final {
public:
    GLTelemetrySpan(GLDisplayView& view, const char* key) : view_(view), key_(key) { view_.beginTelemetrySpan(key_); }
    ~GLTelemetrySpan() { view_.endTelemetrySpan(key_); }
    GLTelemetrySpan(const GLTelemetrySpan&) = delete;
    GLTelemetrySpan& operator=(const GLTelemetrySpan&) = delete;

private:
    GLDisplayView& view_;
    const char* key_;
};

}  // namespace lumio
