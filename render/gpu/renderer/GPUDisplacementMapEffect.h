#pragma once

#include "render/filters/NativeDisplacementMapFilter.h"
#include "platform/gl/GLDispatch.h"
#include "render/gpu/renderer/GPUFilterEffect.h"

namespace lumio {

// The displacement map filter in one pass: each pixel samples the source moved by two channels of
// the map (uploaded once into a texture of the effect's own), with the edge rule of the mode. A
// filter without a map or without a usable channel copies the source.
class GPUDisplacementMapEffect final : public GPUFilterEffect {
public:
    static constexpr uint32_t kPassKey = 0x110;
    // The map's texture holds its words' bytes, blue first: red and blue trade letters.
    static constexpr uint32_t kSwappedMapKey = 1u << 30;

    GPUDisplacementMapEffect(GPUFilterPasses& passes, const NativeDisplacementMapFilter& filter)
        : GPUFilterEffect(passes), filter_(filter) {}
    ~GPUDisplacementMapEffect() override;
    GPUDisplacementMapEffect(const GPUDisplacementMapEffect&) = delete;
    GPUDisplacementMapEffect& operator=(const GPUDisplacementMapEffect&) = delete;

    [[nodiscard]] int32_t passCount(const SRECT& sourceRect) override;
    void setupPass(int32_t index, const FilterRectF& sourceRect, FilterPass& pass) override;

private:
    void emitShader(int32_t index, const FilterPass& pass, ShaderSource& source) override;
    void setUniforms(int32_t index, const FilterPass& pass, GLShaderProgram& program, float texelX,
                     float texelY) override;
    void endPass(int32_t index) override;
    [[nodiscard]] bool enabled() const;
    // The map's texture, uploaded on first use; false without a map.
    bool uploadMap();

    const NativeDisplacementMapFilter& filter_;
    GLuint mapTexture_ = 0;
    int32_t mapWidth_ = 0;
    int32_t mapHeight_ = 0;
    int32_t deviationX_ = 0;
    int32_t deviationY_ = 0;
    float marginX_ = 0.0f;
    float marginY_ = 0.0f;
    FilterRectF sourceRect_;
};

}  // namespace lumio
