/*
 * Computes a weighted sum over each pixel's neighbourhood on the GPU, in straight rather than
 * premultiplied colour. passCount has to run first, since it stores the half sizes that setupPass
 * and setUniforms read. The first pass divides colour by alpha and, when the filter does not
 * clamp, lays a coloured margin round the image; the second sums the taps and premultiplies.
 * setupPass keeps the second pass's source rect for the clamp bounds that setUniforms sends. A
 * kernel without entries becomes one plain copy.
 */
#include "render/gpu/renderer/GPUConvolutionEffect.h"

#include "render/gpu/gl/GLShaderProgram.h"
#include "render/gpu/gl/ShaderSource.h"

#include <string>
#include <vector>

namespace lumio {

namespace {

constexpr int32_t kConvolutionFS = ShaderSource::kFragmentStage;
// A fully transparent pixel yields 0 here instead of a division by zero.
constexpr const char* kUnpremultiply = "cur_color.rgb *= (cur_color.a == 0.0) ? 0.0 : (1.0 / cur_color.a);\n";

}  // namespace

// The product counts, not either side: 5 x 7 gives 35 and fits, 6 x 6 gives 36 and does not.
bool GPUConvolutionEffect::supports(const NativeConvolutionFilter& filter) {
    return filter.matrixX() * filter.matrixY() <= kMaxTaps;
}

int32_t GPUConvolutionEffect::passCount(const SRECT& sourceRect) {
    if (!supports(filter_) || sourceRect.xmax <= sourceRect.xmin || sourceRect.ymax <= sourceRect.ymin) return 0;
    if (tapCount() <= 0) return 1;
    // Integer halves place the centre: a width of 3 gives 1 and taps from -1 to 1, a width of 4
    // gives 2 and taps from -2 to 1.
    halfX_ = filter_.matrixX() / 2;
    halfY_ = filter_.matrixY() / 2;
    return 2;
}

void GPUConvolutionEffect::setupPass(int32_t index, const FilterRectF& rect, FilterPass& pass) {
    const float w = rect.width();
    const float h = rect.height();
    if (tapCount() <= 0) {
        pass.key = FilterPass::kPlainKey;
        pass.destRect = {0.0f, 0.0f, w, h};
        pass.roundDest();
        return;
    }
    if (index == 0) {
        pass.key = kUnpremultiplyKey;
        pass.destRect = {0.0f, 0.0f, w, h};
        pass.roundDest();
        if (!filter_.clamp()) {
            // The kernel's reach around the image reads the filter's colour, straight.
            const auto hx = static_cast<float>(halfX_);
            const auto hy = static_cast<float>(halfY_);
            pass.destRect = {hx, hy, w + hx, h + hy};
            pass.roundDest();
            // The image's own pixels are noted before the target widens: 100 x 50 under a 3 x 3
            // kernel sits at 1 to 101 by 1 to 51 in a target of 102 x 52.
            pass.inner = pass.destPixels;
            pass.destPixels = {0, pass.destPixels.xmax + halfX_, 0, pass.destPixels.ymax + halfY_};
            pass.outer = pass.destPixels;
            pass.flags |= FilterPass::kClear | FilterPass::kClearBorder;
            pass.clearColour = straightColour(filter_.color());
        }
        return;
    }
    pass.filtered = true;
    if (!filter_.clamp()) {
        const auto hx = static_cast<float>(halfX_);
        const auto hy = static_cast<float>(halfY_);
        pass.sourceRect = {rect.xmin + hx, rect.ymin + hy, rect.xmax - hx, rect.ymax - hy};
    }
    convolved_ = pass.sourceRect;
    pass.destRect = {0.0f, 0.0f, pass.sourceRect.width(), pass.sourceRect.height()};
    pass.roundDest();
    // Bits 16 to 18, and the tap count from bit 19 up, mirror the choices emitShader makes, so a
    // new branch there needs a bit here. Nine clamped taps without bias or kept alpha give
    // 0x4a0103.
    uint32_t key = kConvolveKey;
    if (filter_.bias() != 0.0f) key += 0x10000;
    if (filter_.clamp()) key += 0x20000;
    if (filter_.preserveAlpha()) key += 0x40000;
    pass.key = static_cast<uint32_t>(tapCount()) << 19 | (key & 0x7ffff);
}

void GPUConvolutionEffect::emitShader(int32_t index, const FilterPass&, ShaderSource& s) {
    if (tapCount() <= 0) return;
    if (index == 0) {
        s.addBody(kConvolutionFS, kUnpremultiply);
        return;
    }
    const std::string n = std::to_string(tapCount());
    std::string declarations = "uniform vec2 u_offsets[" + n + "];\nuniform float u_weights[" + n + "];\n";
    if (filter_.bias() != 0.0f) declarations += "uniform float u_bias;\n";
    if (filter_.clamp()) declarations += "uniform vec2 u_texMinBound;\nuniform vec2 u_texMaxBound;\n";
    std::string body;
    // Alpha is saved before the sum overwrites cur_color.
    if (filter_.preserveAlpha()) body += "float alpha = cur_color.a;\n";
    body += "cur_color = vec4(0.0);\nfor( int i = 0; i<" + n + "; ++i ){\n";
    body += filter_.clamp() ? "  vec2 texPos = clamp(v_texCoord + u_offsets[i],u_texMinBound,u_texMaxBound);"
                            : "  vec2 texPos = v_texCoord + u_offsets[i];";
    body += "  cur_color += vec4(u_weights[i]) * texture2D(u_texture,texPos);\n}\n";
    if (filter_.bias() != 0.0f) body += "cur_color += vec4(u_bias);\n";
    if (filter_.preserveAlpha()) body += "cur_color.a = alpha;\n";
    // Sums past 0 to 1 are clamped before premultiplying, so that no colour exceeds its alpha.
    body += "cur_color = clamp(cur_color, 0.0, 1.0);\ncur_color.rgb = cur_color.rgb * cur_color.aaa;\n";
    s.addDeclarations(kConvolutionFS, declarations.c_str());
    s.addBody(kConvolutionFS, body.c_str());
}

void GPUConvolutionEffect::setUniforms(int32_t index, const FilterPass&, GLShaderProgram& program, float texelX,
                                       float texelY) {
    if (index != 1 || tapCount() <= 0) return;
    const int32_t mx = filter_.matrixX();
    const int32_t my = filter_.matrixY();
    // A zero divisor counts as 1, which keeps the weights finite.
    const float divisor = filter_.divisor() == 0.0f ? 1.0f : filter_.divisor();
    std::vector<float> offsets;
    std::vector<float> weights;
    // Row by row, matrixX entries to a row; rows go down the image, which is up in the texture.
    for (int32_t i = 0; i < my; ++i) {
        for (int32_t j = 0; j < mx; ++j) {
            // In a 3 x 3 kernel the first entry, i = 0 and j = 0, reads one texel left and one up:
            // (-texelX, +texelY).
            offsets.push_back(static_cast<float>(j - halfX_) * texelX);
            offsets.push_back(-static_cast<float>(i - halfY_) * texelY);
            weights.push_back(filter_.weights()[static_cast<size_t>(i * mx + j)] / divisor);
        }
    }
    program.setUniform2fv("u_offsets", offsets.data(), tapCount());
    program.setUniform1fv("u_weights", weights.data(), tapCount());
    if (filter_.bias() != 0.0f) program.setUniform1f("u_bias", filter_.bias() / 255.0f);
    if (filter_.clamp()) {
        program.setUniform2f("u_texMinBound", convolved_.xmin * texelX, convolved_.ymin * texelY);
        program.setUniform2f("u_texMaxBound", convolved_.xmax * texelX, convolved_.ymax * texelY);
    }
}

}  // namespace lumio
