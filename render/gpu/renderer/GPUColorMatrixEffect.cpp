#include "render/gpu/renderer/GPUColorMatrixEffect.h"

#include "render/gpu/gl/GLShaderProgram.h"
#include "render/gpu/gl/ShaderSource.h"

namespace lumio {

void GPUColorMatrixEffect::setupPass(int32_t, const FilterRectF& sourceRect, FilterPass& pass) {
    pass.key = kPassKey;
    pass.destRect = {0.0f, 0.0f, sourceRect.width(), sourceRect.height()};
    pass.roundDest();
}

// The mapped colour is clamped to 0 to 1 before it is premultiplied again: a channel mapped past 1
// would otherwise exceed its alpha, which no premultiplied pixel may.
void GPUColorMatrixEffect::emitShader(int32_t, const FilterPass&, ShaderSource& s) {
    s.addDeclarations(ShaderSource::kFragmentStage, "uniform mat4 u_colorFilterMatrix;\nuniform vec4 u_colorFilterBias;\n");
    s.addBody(ShaderSource::kFragmentStage,
              "cur_color.rgb *= (cur_color.a == 0.0) ? 0.0 : (1.0 / cur_color.a);\n"
              "cur_color = clamp(cur_color*u_colorFilterMatrix + u_colorFilterBias, 0.0, 1.0);\n"
              "cur_color.rgb = cur_color.rgb * cur_color.aaa;\n");
}

void GPUColorMatrixEffect::setUniforms(int32_t, const FilterPass&, GLShaderProgram& program, float, float) {
    const NativeColorMatrixFilter::Matrix& m = filter_.matrix();
    // Column j is row j of the filter's matrix, so that output channel j is (r, g, b, a) · row j.
    std::array<float, 16> columns{};
    for (size_t j = 0; j < 4; ++j) {
        for (size_t i = 0; i < 4; ++i) columns[j * 4 + i] = m[5 * j + i];
    }
    program.setUniformMatrix4fv("u_colorFilterMatrix", columns.data(), 1);
    const std::array<float, 4> bias{m[4] / 256.0f, m[9] / 256.0f, m[14] / 256.0f, m[19] / 256.0f};
    program.setUniform4fv("u_colorFilterBias", bias.data(), 1);
}

}  // namespace lumio
