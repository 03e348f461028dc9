#pragma once

#include "render/filters/NativeConvolutionFilter.h"
#include "render/gpu/renderer/GPUFilterEffect.h"

namespace lumio {

// The convolution filter in two passes: the image un-premultiplied (surrounded by the filter's
// colour for the kernel's reach unless the taps clamp to the image), then every tap weighted,
// biased, optionally keeping the source alpha, and premultiplied again. Kernels of more than
// kMaxTaps entries are not drawn here (apply answers null): the caller keeps them on the CPU filter.
class GPUConvolutionEffect final : public GPUFilterEffect {
public:
    static constexpr int32_t kMaxTaps = 35;
    static constexpr uint32_t kUnpremultiplyKey = 0x10102;
    static constexpr uint32_t kConvolveKey = 259;

    GPUConvolutionEffect(GPUFilterPasses& passes, const NativeConvolutionFilter& filter)
        : GPUFilterEffect(passes), filter_(filter) {}

    // Whether the filter's kernel fits the GPU passes.
    [[nodiscard]] static bool supports(const NativeConvolutionFilter& filter);
    [[nodiscard]] int32_t passCount(const SRECT& sourceRect) override;
    void setupPass(int32_t index, const FilterRectF& sourceRect, FilterPass& pass) override;

private:
    void emitShader(int32_t index, const FilterPass& pass, ShaderSource& source) override;
    void setUniforms(int32_t index, const FilterPass& pass, GLShaderProgram& program, float texelX,
                     float texelY) override;
    [[nodiscard]] int32_t tapCount() const { return filter_.matrixX() * filter_.matrixY(); }

    const NativeConvolutionFilter& filter_;
    int32_t halfX_ = 0;
    int32_t halfY_ = 0;
    FilterRectF convolved_;
};

}  // namespace lumio
