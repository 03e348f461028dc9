#pragma once

#include "platform/gl/GLDispatch.h"

#include <cstdint>

namespace lumio {

// The GL blend function of one blend mode; modes that share a function share its identifier.
struct GLBlendFunction {
    GLenum srcRGB;
    GLenum dstRGB;
    GLenum srcAlpha;
    GLenum dstAlpha;
    GLenum equationRGB;
    int32_t identifier;
};

// The function of modes 1 to 14; any other mode blends nothing (identifier 0). Without shader
// blending screen and lighten draw as add, darken and overlay as multiply, hard light as normal.
[[nodiscard]] GLBlendFunction glBlendFunctionOf(uint32_t mode);

// The renderer's cached blend state: GL_BLEND on or off and the function last set, so that a draw
// whose mode shares the current function issues no GL call.
class GLBlendState {
public:
    explicit GLBlendState(bool shaderBlending) : shaderBlending_(shaderBlending) {}

    // Forgets what GL holds: the default function, blending off.
    void reset();
    void apply(uint32_t mode);

    [[nodiscard]] bool enabled() const { return enabled_; }
    [[nodiscard]] int32_t functionId() const { return functionId_; }
    [[nodiscard]] bool shaderBlending() const { return shaderBlending_; }

private:
    void setEnabled(bool on);

    bool shaderBlending_;
    bool enabled_ = false;
    int32_t functionId_ = -1;
};

}  // namespace lumio
