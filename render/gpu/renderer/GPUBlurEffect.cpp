/*
 * Plans and drives a separable blur as a chain of render passes: a plain copy, halvings that
 * shrink the image, one blur along x, one along y, and a last pass that scales back up. passCount
 * must run first, since it measures both axes and sets the output size and pass total by which
 * setupPass, emitShader and setUniforms tell what an index means. The halving passes count down
 * shared state, so they have to be set up once each and in order. The shader text and the uniform
 * arrays are sized from the same tap count and must stay in step.
 */
#include "render/gpu/renderer/GPUBlurEffect.h"

#include "render/gpu/gl/GLShaderProgram.h"
#include "render/gpu/gl/ShaderSource.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lumio {

void GPUBlurAxis::measure(double amount, float scale, int32_t quality, int32_t size) {
    *this = GPUBlurAxis{};
    if (quality == 0) return;
    const float q = blurPassFactor(quality);
    // The CPU filter blurs any amount above one pixel, a small one by its box's fractional ends.
    const auto scaled = static_cast<float>((amount - 1.0) * scale + 1.0);
    // Written as a negated comparison so that a NaN amount also leaves the axis unblurred.
    if (!(scaled > 1.00001f)) return;
    radius = scaled * q * 0.5f;
    // Halve the image until the radius left is at most 4 pixels.
    float left = radius;
    int32_t w = size;
    while (left > 4.0f) {
        // Rounds up, so a size of 1 stays 1 while left still shrinks and ends the loop; only a
        // size of zero or less breaks out here, before the division.
        const int32_t half = (w + 1) / 2;
        if (half < 1) break;
        factor *= static_cast<float>(w) / static_cast<float>(half);
        ++halvings;
        left *= 0.5f;
        w = half;
    }
    // The factor follows the rounded sizes, so this can end just above 4: radius 8 at size 101
    // halves once to 51, giving 8 / 1.98 = 4.04 and 7 taps.
    const float reduced = radius / factor;
    taps = reduced == 0.0f ? 0 : reduced <= 2.0f ? 3 : reduced <= 4.0f ? 5 : reduced <= 6.0f ? 7 : 9;
}

// Fills w with one side of a symmetric kernel, w[0] being the centre, so n taps cover 2n - 1
// texels. For a box with radius 2, factor 1 and 3 taps the reach is 1.5 and w is 1, 1, 0.5;
// divided by the total of 4, the weights become 0.25 and 0.375, with one offset of 1.333 texels.
void GPUBlurAxis::kernel(bool box, float texel, std::vector<float>& weights, std::vector<float>& offsets) const {
    weights.clear();
    offsets.clear();
    const int32_t n = std::min(taps, 9);
    if (n < 3) return;
    std::vector<float> w(static_cast<size_t>(n));
    w[0] = 1.0f;
    const float boxReach = std::max(radius / factor - 0.5f, 0.0f);
    const float sigma = radius / 3.0f;
    for (int32_t i = 1; i < n; ++i) {
        const auto fi = static_cast<float>(i);
        if (box) {
            w[static_cast<size_t>(i)] = boxReach >= fi ? 1.0f : boxReach > fi - 1.0f ? boxReach - (fi - 1.0f) : 0.0f;
        } else {
            // Sigma is in full-size pixels, so the distance in reduced texels is scaled up to
            // match.
            const float d = fi * factor;
            w[static_cast<size_t>(i)] = std::exp(-(d * d) / (2.0f * sigma * sigma));
        }
    }
    float total = w[0];
    for (int32_t i = 1; i < n; ++i) total += 2.0f * w[static_cast<size_t>(i)];
    for (float& v : w) v /= total;
    // Pairs of texels read through one linear fetch at their weighted position.
    weights.push_back(w[0]);
    // n is odd for the counts measure chooses, so 2k + 2 stays inside w.
    for (int32_t k = 0; k < n / 2; ++k) {
        const float a = w[static_cast<size_t>(2 * k + 1)];
        const float b = w[static_cast<size_t>(2 * k + 2)];
        const float sum = a + b;
        weights.push_back(sum);
        // A pair wholly beyond the box's reach sums to zero and would otherwise divide zero by
        // zero.
        offsets.push_back(sum == 0.0f ? 0.0f : (static_cast<float>(2 * k + 1) + b / sum) * texel);
    }
}

// Declares n / 2 + 1 weights and n / 2 offsets, the counts kernel returns. Below 3 taps nothing is
// added, so the pass leaves the colour unblurred.
void emitBlurShader(int32_t taps, ShaderSource& s) {
    const int32_t n = std::min(taps, 9);
    if (n < 3) return;
    const int32_t m = n / 2;
    const int32_t vs = ShaderSource::kVertexStage;
    const int32_t fs = ShaderSource::kFragmentStage;
    std::string fragmentDeclarations = "uniform float weight[" + std::to_string(m + 1) + "];\n";
    std::string vertexDeclarations = "uniform vec2 offset[" + std::to_string(m) + "];\n";
    std::string fragmentBody = "cur_color *= weight[0];\n";
    std::string vertexBody;
    for (int32_t i = 0; i < n - 1; ++i) {
        const std::string varying = "varying vec2 v_tapCoord" + std::to_string(i) + ";\n";
        fragmentDeclarations += varying;
        vertexDeclarations += varying;
    }
    for (int32_t k = 0; k < m; ++k) {
        const std::string a = std::to_string(2 * k), b = std::to_string(2 * k + 1), kk = std::to_string(k);
        fragmentBody += "  cur_color += (texture2D(u_texture, v_tapCoord" + a + ")+\n\t\t\t\t   texture2D(u_texture, v_tapCoord" +
                        b + "))*weight[" + std::to_string(k + 1) + "];\n";
        // Even coordinates lie on the positive side and odd ones on the negative side of the same
        // offset, which lets both share a weight.
        vertexBody += "  v_tapCoord" + a + " = v_texCoord + offset[" + kk + "];\n  v_tapCoord" + b +
                      " = v_texCoord - offset[" + kk + "];\n";
    }
    s.addDeclarations(fs, fragmentDeclarations.c_str());
    s.addDeclarations(vs, vertexDeclarations.c_str());
    s.addBody(fs, fragmentBody.c_str());
    s.addBody(vs, vertexBody.c_str());
}

void addFilterBorder(FilterPass& pass, int32_t border) {
    const auto b = static_cast<float>(border);
    pass.destRect.xmin += b;
    pass.destRect.ymin += b;
    pass.destRect.xmax += b;
    pass.destRect.ymax += b;
    pass.roundDest();
    // Taken before destPixels grows: a 100 pixel wide image with border 2 has inner from 2 to 102
    // and destPixels from 0 to 104.
    pass.inner = pass.destPixels;
    pass.destPixels = {0, pass.destPixels.xmax + border, 0, pass.destPixels.ymax + border};
    pass.outer = pass.destPixels;
    pass.flags |= FilterPass::kClear | FilterPass::kClearBorder;
}

void GPUBlurAxes::measure(double amountX, double amountY, float scaleX, float scaleY, int32_t quality, int32_t width,
                          int32_t height) {
    x.measure(amountX, scaleX, quality, width);
    y.measure(amountY, scaleY, quality, height);
    // Restarts the countdowns that halvingPass uses up.
    halvingsLeftX = x.halvings;
    halvingsLeftY = y.halvings;
}

void halvingPass(GPUBlurAxes& axes, const FilterRectF& rect, bool last, FilterPass& pass) {
    // An axis whose countdown has run out keeps its size while the other goes on halving. Rounding
    // up matches measure, whose factor relies on the same sizes.
    const float halfW = axes.halvingsLeftX-- > 0 ? std::ceil(rect.width() / 2.0f) : rect.width();
    const float halfH = axes.halvingsLeftY-- > 0 ? std::ceil(rect.height() / 2.0f) : rect.height();
    pass.destRect = {0.0f, 0.0f, halfW, halfH};
    pass.roundDest();
    if (last) addFilterBorder(pass, GPUBlurEffect::kBorder);
}

void setBlurAxisUniforms(const GPUBlurAxis& axis, bool horizontal, bool box, float texelX, float texelY,
                         GLShaderProgram& program) {
    // The shader declares neither uniform in this case.
    if (axis.taps < 3) return;
    std::vector<float> weights;
    std::vector<float> offsets;
    axis.kernel(box, horizontal ? texelX : texelY, weights, offsets);
    std::vector<float> pairs;
    for (float o : offsets) pairs.insert(pairs.end(), {horizontal ? o : 0.0f, horizontal ? 0.0f : o});
    program.setUniform1fv("weight", weights.data(), static_cast<int32_t>(weights.size()));
    program.setUniform2fv("offset", pairs.data(), static_cast<int32_t>(offsets.size()));
}

int32_t GPUBlurEffect::passCount(const SRECT& sourceRect) {
    outputWidth_ = sourceRect.xmax - sourceRect.xmin;
    outputHeight_ = sourceRect.ymax - sourceRect.ymin;
    if (outputWidth_ <= 0 || outputHeight_ <= 0) return passTotal_ = 0;
    if (filter_.quality() == 0) return passTotal_ = 1;
    axes_.measure(filter_.blurX(), filter_.blurY(), scaleX(), scaleY(), filter_.quality(), outputWidth_, outputHeight_);
    // With two halvings there are 6 passes: 0 copies, 1 and 2 halve, 3 blurs x, 4 blurs y and 5
    // scales up.
    return passTotal_ = axes_.halvings() + 4;
}

void GPUBlurEffect::setupPass(int32_t index, const FilterRectF& rect, FilterPass& pass) {
    const int32_t halvings = axes_.halvings();
    const float w = rect.width();
    const float h = rect.height();
    if (filter_.quality() == 0) {
        pass.key = FilterPass::kPlainKey;
        pass.destRect = {0.0f, 0.0f, w, h};
        pass.roundDest();
        return;
    }
    if (index == 0) {
        pass.key = FilterPass::kPlainKey;
        pass.destRect = {0.0f, 0.0f, w, h};
        pass.roundDest();
        // Without halvings this copy is what the blur reads, so it carries the border that the
        // last halving would add.
        if (halvings == 0) addFilterBorder(pass, kBorder);
        return;
    }
    pass.filtered = true;
    if (index <= halvings) {
        pass.key = FilterPass::kPlainKey;
        halvingPass(axes_, rect, index == halvings, pass);
        return;
    }
    if (const GPUBlurAxis* axis = blurAxisOfPass(index)) {
        pass.filtered = axis->readsPairs();
        pass.key = blurKey(axis->taps);
        pass.destRect = rect;
        pass.roundDest();
        pass.inner = pass.outer = pass.destPixels;
        pass.flags |= FilterPass::kClear | FilterPass::kClearBorder;
        return;
    }
    // Back up to the output size grown by the radius on every side (texel for texel without halvings).
    pass.filtered = halvings > 0;
    const float rx = std::ceil(axes_.x.radius);
    const float ry = std::ceil(axes_.y.radius);
    // Converts the radius to reduced texels, leaving out the border: an output width of 100 halved
    // to 50 with rx 10 gives 5, so 60 source texels fill 120 output pixels.
    const float grownX = (w - 2.0f * kBorder) * rx / static_cast<float>(outputWidth_);
    const float grownY = (h - 2.0f * kBorder) * ry / static_cast<float>(outputHeight_);
    pass.key = FilterPass::kPlainKey;
    pass.sourceRect = {rect.xmin + kBorder - grownX, rect.ymin + kBorder - grownY, rect.xmax - kBorder + grownX,
                       rect.ymax - kBorder + grownY};
    pass.destRect = {0.0f, 0.0f, static_cast<float>(outputWidth_) + 2.0f * rx,
                     static_cast<float>(outputHeight_) + 2.0f * ry};
    pass.roundDest();
    // Shifts the grown result back so that the image keeps its place.
    pass.offsetX = -rx;
    pass.offsetY = -ry;
}

const GPUBlurAxis* GPUBlurEffect::blurAxisOfPass(int32_t index) const {
    if (filter_.quality() == 0) return nullptr;
    // Counted from the end, because the number of halvings before the blur varies.
    if (index == passTotal_ - 3) return &axes_.x;
    if (index == passTotal_ - 2) return &axes_.y;
    return nullptr;
}

void GPUBlurEffect::emitShader(int32_t index, const FilterPass&, ShaderSource& s) {
    if (const GPUBlurAxis* axis = blurAxisOfPass(index)) emitBlurShader(axis->taps, s);
}

void GPUBlurEffect::setUniforms(int32_t index, const FilterPass&, GLShaderProgram& program, float texelX,
                                float texelY) {
    if (const GPUBlurAxis* axis = blurAxisOfPass(index)) {
        // Quality 1 takes the box weights, the other blurring qualities the Gaussian ones.
        setBlurAxisUniforms(*axis, axis == &axes_.x, filter_.quality() == 1, texelX, texelY, program);
    }
}

}  // namespace lumio
