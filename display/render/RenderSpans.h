#pragma once

namespace lumio {

// Where the render walk times each node's update: the player's telemetry session while one records.
class RenderSpans {
public:
    virtual ~RenderSpans() = default;
    [[nodiscard]] virtual bool recording() const = 0;
    virtual void beginSpan(const char* label) = 0;
    virtual void endSpan(const char* label) = 0;
};

// The labels of a node's update under a scaling grid and of any other node's.
inline constexpr const char* kUpdateObjectSpan = ".rend.update.object";
inline constexpr const char* kUpdateScale9ObjectSpan = ".rend.update.object.scale9";

}  // namespace lumio
