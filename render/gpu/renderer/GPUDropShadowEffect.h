#pragma once

#include "render/filters/NativeDropShadowFilter.h"
#include "platform/gl/GLDispatch.h"
#include "render/gpu/renderer/GPUBlurEffect.h"

namespace lumio {

// The drop shadow, glow, bevel and gradient filters as GPU passes: the object copied with a clear frame into
// the fixed third target, turned into a coverage mask (inverted for inner effects), halved and
// blurred as the blur effect does, and combined with the object by a two-texture pass that samples
// the mask at the shadow's offset (two opposite offsets for bevels); the gradient kinds colour it
// through their ramp. Passes work on textures stored bottom row first, so the filter's downward
// offset is negative in y here.
class GPUDropShadowEffect final : public GPUFilterEffect {
public:
    static constexpr uint32_t kMaskKey = 268;
    static constexpr uint32_t kCompositeKey = 271;

    GPUDropShadowEffect(GPUFilterPasses& passes, const NativeDropShadowFilter& filter)
        : GPUFilterEffect(passes), filter_(filter) {}
    ~GPUDropShadowEffect() override;
    GPUDropShadowEffect(const GPUDropShadowEffect&) = delete;
    GPUDropShadowEffect& operator=(const GPUDropShadowEffect&) = delete;

    [[nodiscard]] int32_t passCount(const SRECT& sourceRect) override;
    void setupPass(int32_t index, const FilterRectF& sourceRect, FilterPass& pass) override;

private:
    void emitShader(int32_t index, const FilterPass& pass, ShaderSource& source) override;
    void setUniforms(int32_t index, const FilterPass& pass, GLShaderProgram& program, float texelX,
                     float texelY) override;
    // The options that change the composite's program.
    [[nodiscard]] uint32_t optionBits() const;
    void endPass(int32_t index) override;
    [[nodiscard]] bool isGradient() const {
        return filter_.kind() == FilterKind::GradientGlow || filter_.kind() == FilterKind::GradientBevel;
    }
    // Bevels and gradients lay their colour over the object rather than under it.
    [[nodiscard]] bool coversObject() const { return filter_.kind() == FilterKind::Bevel || isGradient(); }
    // Inner effects blur the inverted coverage, except the gradient glow.
    [[nodiscard]] bool invertsMask() const { return filter_.record().inner && filter_.kind() != FilterKind::GradientGlow; }
    // The gradient's 256 colours as a texture, made on first use.
    void bindRamp();
    // The mask outside an inner effect's object is opaque, so the effect comes in from the edges.
    [[nodiscard]] std::array<float, 4> maskClearColour() const;
    [[nodiscard]] int32_t halvings() const { return axes_.halvings(); }

    const NativeDropShadowFilter& filter_;
    GPUBlurAxes axes_;
    int32_t passTotal_ = 0;
    // The mask's offset in pixels (up the GPU's y axis), in 256ths as the CPU filter moves it.
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    float left_ = 0.0f, top_ = 0.0f, right_ = 0.0f, bottom_ = 0.0f;
    FilterRectF copyRect_;
    FilterRectF maskBounds_;
    GLuint ramp_ = 0;
};

}  // namespace lumio
