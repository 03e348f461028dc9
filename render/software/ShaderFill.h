#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "render/software/BitmapFill.h"
#include "render/software/RColor.h"
#include "render/software/RColorTable.h"

namespace lumio {

// One input sampler of a shader job: where its texture is read, relative to the pixel being
// computed.
struct ShaderInputSampler {
    std::array<float, 4> matrix{1.0f, 0.0f, 0.0f, 1.0f};  // 2 x 2, row by row
    std::array<float, 2> offset{0.0f, 0.0f};
    uint32_t flags = 0;
};
// The flag bit a shader fill clears on every input sampler.
inline constexpr uint32_t kShaderSamplerFlagBit1 = 0x02;

// The shader job a kind 7 fill names; the shader kernel interpreter runs it. The fill resets its
// run state and aims its samplers at device pixel centres when it is set.
class FillShaderJob {
public:
    static constexpr int32_t kInputSamplers = 16;

    virtual ~FillShaderJob() = default;
    // Forgets the run settings and the output buffer of the previous run.
    virtual void resetRunSettings() = 0;
    [[nodiscard]] virtual std::array<ShaderInputSampler, kInputSamplers>& inputSamplers() = 0;
};

// The data of a kind 7 record. Shader fills paint nothing in this renderer: the record keeps its
// place in the fill stack without covering what lies below.
struct ShaderFill final : FillKindData {
    MATRIX matrix;
    BitmapInverse inverse;  // device to shader space in 16.16, set by the producer
    FillShaderJob* job = nullptr;
    ColorTransform colorTransform;

    // Prepared state.
    int32_t offsetX = 0, offsetY = 0;
    std::unique_ptr<RColorTable> colorTable;
};

// Preparation and release of kind 7 (the painters that leave the target as it is).
void prepareShaderFill(RColor& fill, int32_t contentVersion);
void releaseShaderFill(RColor& fill);

}  // namespace lumio
