#pragma once

#include "render/filters/NativeBlurFilter.h"
#include "render/gpu/renderer/GPUFilterEffect.h"

#include <algorithm>
#include <vector>

namespace lumio {

// The separable blur kernel of one axis: a radius in source pixels, the image's reduction on that
// axis, and 3 to 9 taps read in pairs through linear fetches. Shared by the blur and the shadow
// family.
struct GPUBlurAxis {
    float radius = 0.0f;   // in full-size pixels
    int32_t halvings = 0;
    float factor = 1.0f;   // total reduction of the axis
    int32_t taps = 0;      // 0, 3, 5, 7 or 9

    // Radius from the filter's amount, the scale to target pixels and the quality factor; the
    // halvings that bring it to 4 or less on an image of `size` pixels, and the taps left.
    void measure(double amount, float scale, int32_t quality, int32_t size);
    // Whether the pass reads pairs of texels through linear fetches. Without taps it copies texel
    // for texel, sampling each texel's centre: a linear fetch there can only add the driver's
    // rounding of the position (a sliver of the neighbour at every pass).
    [[nodiscard]] bool readsPairs() const { return taps >= 3; }
    // The pair weights (taps / 2 + 1) and offsets along the axis (taps / 2) for a texel size.
    void kernel(bool box, float texel, std::vector<float>& weights, std::vector<float>& offsets) const;
};

// Both axes of a blur and the halvings still to run on each while the passes are set up.
struct GPUBlurAxes {
    GPUBlurAxis x;
    GPUBlurAxis y;
    int32_t halvingsLeftX = 0;
    int32_t halvingsLeftY = 0;

    // Measures both axes of an image of width x height pixels and restarts the halvings.
    void measure(double amountX, double amountY, float scaleX, float scaleY, int32_t quality, int32_t width,
                 int32_t height);
    [[nodiscard]] int32_t halvings() const { return std::max(x.halvings, y.halvings); }
};

// The blur filter as GPU passes: a copy with a transparent border, halvings while the radius is
// above 4, a horizontal and a vertical separable pass, and a scale back up to the output size
// grown by the radius.
class GPUBlurEffect final : public GPUFilterEffect {
public:
    // The key of a separable pass of n taps, whichever effect runs it.
    [[nodiscard]] static constexpr uint32_t blurKey(int32_t taps) { return 263 + static_cast<uint32_t>(taps) * 65536; }
    // Clear border around the image while it is blurred, so taps read transparency, not edges.
    static constexpr int32_t kBorder = 16;

    GPUBlurEffect(GPUFilterPasses& passes, const NativeBlurFilter& filter) : GPUFilterEffect(passes), filter_(filter) {}

    [[nodiscard]] int32_t passCount(const SRECT& sourceRect) override;
    void setupPass(int32_t index, const FilterRectF& sourceRect, FilterPass& pass) override;

private:
    void emitShader(int32_t index, const FilterPass& pass, ShaderSource& source) override;
    void setUniforms(int32_t index, const FilterPass& pass, GLShaderProgram& program, float texelX,
                     float texelY) override;
    [[nodiscard]] const GPUBlurAxis* blurAxisOfPass(int32_t index) const;

    const NativeBlurFilter& filter_;
    GPUBlurAxes axes_;
    int32_t passTotal_ = 0;
    int32_t outputWidth_ = 0;
    int32_t outputHeight_ = 0;
};

// The GLSL of a blur pass of n taps (nothing below 3): pair fetches on both sides of the texel.
void emitBlurShader(int32_t taps, ShaderSource& source);

// Adds the clear border to a pass whose quad starts at the origin.
void addFilterBorder(FilterPass& pass, int32_t border);

// A halving pass over rect: half the size on each axis with halvings left, and the clear border
// around the last one. The caller sets the key and the clear colour.
void halvingPass(GPUBlurAxes& axes, const FilterRectF& rect, bool last, FilterPass& pass);

// The weights and offsets of a blur pass along one axis of the kernel (box or Gaussian weights).
void setBlurAxisUniforms(const GPUBlurAxis& axis, bool horizontal, bool box, float texelX, float texelY,
                         GLShaderProgram& program);

}  // namespace lumio
