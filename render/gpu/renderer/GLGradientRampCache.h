#pragma once

#include "base/geom/ColorTransform.h"
#include "render/gpu/GPURenderParams.h"
#include "platform/gl/GLDispatch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumio {

// One cached colour ramp: the gradient's key, the colour transform baked into it, and its 256 x 1
// texture (rebuilt when dirty or lost).
struct GLGradientRamp {
    int32_t gradientType = 0;
    int32_t interpolation = 0;
    uint32_t stopCount = 0;
    std::array<uint8_t, GPUGradientParams::kMaxStops> ratios{};
    std::array<uint32_t, GPUGradientParams::kMaxStops> colors{};
    ColorTransform transform;
    GLuint texture = 0;
    uint16_t home = 0;
    bool dirty = true;
};

// The renderer's ramps in 512 home slots. Most devices probe the slots linearly from the home
// slot and keep the most recently used ramp of a run at home (reusing the slot where a probe ends);
// on Qualcomm devices every home slot heads a chain that only grows.
class GLGradientRampCache {
public:
    static constexpr uint32_t kSlots = 512;

    explicit GLGradientRampCache(bool chained) : chained_(chained) {}
    ~GLGradientRampCache();
    GLGradientRampCache(const GLGradientRampCache&) = delete;
    GLGradientRampCache& operator=(const GLGradientRampCache&) = delete;

    [[nodiscard]] static uint16_t hashOf(const GPUGradientParams& gradient, const ColorTransform* transform);
    // The ramp of a gradient under a transform (none: the identity), found or made.
    GLGradientRamp& find(const GPUGradientParams& gradient, const ColorTransform* transform);
    // Uploads the ramp's texels when needed and binds its texture on the active unit.
    bool bind(GLGradientRamp& ramp);
    // Deletes every texture (forgets its name without mayIssueGLCalls) and forgets every ramp.
    void clear(bool mayIssueGLCalls);

    [[nodiscard]] const GLGradientRamp* slot(uint32_t index) const { return slots_[index].get(); }
    [[nodiscard]] size_t chainLength(uint32_t home) const { return chains_[home].size(); }
    void setChained(bool chained) { chained_ = chained; }

private:
    [[nodiscard]] static bool sameKey(const GLGradientRamp& ramp, const GPUGradientParams& gradient,
                                      const ColorTransform& transform);
    static void assignKey(GLGradientRamp& ramp, const GPUGradientParams& gradient, const ColorTransform& transform,
                          uint16_t home);

    bool chained_;
    std::array<std::unique_ptr<GLGradientRamp>, kSlots> slots_{};
    std::array<std::vector<std::unique_ptr<GLGradientRamp>>, kSlots> chains_{};
};

}  // namespace lumio
