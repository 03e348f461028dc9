#pragma once

#include "render/filters/NativeColorMatrixFilter.h"
#include "render/gpu/renderer/GPUFilterEffect.h"

namespace lumio {

// The colour matrix filter in one pass: each pixel un-premultiplied, mapped through the 4 x 5
// matrix (offsets in 256ths) and premultiplied again.
class GPUColorMatrixEffect final : public GPUFilterEffect {
public:
    static constexpr uint32_t kPassKey = 257;

    GPUColorMatrixEffect(GPUFilterPasses& passes, const NativeColorMatrixFilter& filter)
        : GPUFilterEffect(passes), filter_(filter) {}

    [[nodiscard]] int32_t passCount(const SRECT& /*sourceRect*/) override { return 1; }
    void setupPass(int32_t index, const FilterRectF& sourceRect, FilterPass& pass) override;

private:
    void emitShader(int32_t index, const FilterPass& pass, ShaderSource& source) override;
    void setUniforms(int32_t index, const FilterPass& pass, GLShaderProgram& program, float texelX,
                     float texelY) override;

    const NativeColorMatrixFilter& filter_;
};

}  // namespace lumio
