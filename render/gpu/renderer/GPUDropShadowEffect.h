#pragma once

#include "render/filters/NativeDropShadowFilter.h"
#include "render/gpu/renderer/GPUBlurEffect.h"

namespace lumio {

// The drop shadow, glow and bevel filters as GPU passes: the object copied with a clear frame into
// the fixed third target, turned into a coverage mask (inverted for inner effects), halved and
// blurred as the blur effect does, and combined with the object by a two-texture pass that samples
// the mask at the shadow's offset (two opposite offsets for bevels). Passes work on textures stored
// bottom row first, so the filter's downward offset is negative in y here.
class GPUDropShadowEffect final : public GPUFilterEffect {
public:
    static constexpr uint32_t kCopyKey = 267;
    static constexpr uint32_t kMaskKey = 268;
    static constexpr uint32_t kHalvingKey = 269;
    static constexpr uint32_t kBlurKey = 270;
    static constexpr uint32_t kCompositeKey = 271;

    GPUDropShadowEffect(GPUFilterPasses& passes, const NativeDropShadowFilter& filter)
        : GPUFilterEffect(passes), filter_(filter) {}

    [[nodiscard]] int32_t passCount(const SRECT& sourceRect) override;
    void setupPass(int32_t index, const FilterRectF& sourceRect, FilterPass& pass) override;

private:
    void emitShader(int32_t index, const FilterPass& pass, ShaderSource& source) override;
    void setUniforms(int32_t index, const FilterPass& pass, GLShaderProgram& program, float texelX,
                     float texelY) override;
    [[nodiscard]] uint32_t optionBits() const;
    [[nodiscard]] bool isBevel() const { return filter_.kind() == FilterKind::Bevel; }
    // The mask outside an inner effect's object is opaque, so the effect comes in from the edges.
    [[nodiscard]] std::array<float, 4> maskClearColour() const;
    [[nodiscard]] int32_t halvings() const { return std::max(x_.halvings, y_.halvings); }

    const NativeDropShadowFilter& filter_;
    GPUBlurAxis x_;
    GPUBlurAxis y_;
    int32_t passTotal_ = 0;
    int32_t halvingsLeftX_ = 0;
    int32_t halvingsLeftY_ = 0;
    float offsetX_ = 0.0f;
    float offsetY_ = 0.0f;
    float left_ = 0.0f, top_ = 0.0f, right_ = 0.0f, bottom_ = 0.0f;
    FilterRectF copyRect_;
    FilterRectF maskBounds_;
};

}  // namespace lumio
